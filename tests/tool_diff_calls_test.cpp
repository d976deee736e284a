// diff sees every call: held to the library's ParseTuningData over every
// call that can give a text, on pairs of files with several endpoints of one
// type, where a call that leaves criteria empty takes the first that fits.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "InterfaceSupport.h"
#include "ParsedTree.h"
#include "TestFiles.h"
#include "XmlElement.h"
#include "host/HostDiff.h"
#include "output/DiffReport.h"

namespace {

using Sonalith::Tool::compareFiles;
using Sonalith::Tool::Difference;
using Sonalith::Tool::TuningQuery;
using testing_host::deviceData;
using testing_host::Handle;
using testing_host::take;
using testing_tree::ParsedTree;

// Compares pairs of small device files and checks both the wording of the report and the set of
// calls it names. The first two tests set an old file against hand-made variants and read the
// differences of compareFiles as lines through this helper. The last one makes random pairs, asks
// the library for the text of each call from everyCall on both files, and expects namedCalls to
// gather from the differences exactly the calls whose texts are unequal. Calls are held as arrays
// of five strings, filled in one fixed order.
std::vector<std::string> lines(const std::string& oldFile, const std::string& newFile) {
    const ParsedTree a(oldFile), b(newFile);
    std::vector<std::string> out;
    for (const Difference& d : compareFiles(*a.root, *b.root))
        out.push_back(Sonalith::Tool::differenceLine(d));
    return out;
}

// Type and brand are fixed, so endpoints made here differ in mode, model and profiles alone. A
// call that names speaker and Tarnwick but leaves the mode empty can therefore fit several, and
// their order in the file decides.
std::string endpoint(const std::string& mode, const std::string& profiles,
                     const std::string& model = "TW-410") {
    return "<endpoint type='speaker' operating_mode='" + mode + "' brand='Tarnwick' model='" +
           model + "'>" + profiles + "</endpoint>";
}

std::string profile(const std::string& type, const std::string& virtualizer) {
    return "<profile type='" + type + "'><tuning-cp><loudness value='-20'/></tuning-cp>" +
           "<tuning-vlldp><virtualizer value='" + virtualizer + "'/></tuning-vlldp></profile>";
}

const std::string kConstants = "<constant><rate fs_48000='48000'/><lift gain='3'/></constant>";
// Stays in front in the cases of the next test, which keeps the brand and model read from the
// first endpoint equal. Its one profile is of type movie, so calls for music pass over it to the
// endpoints behind.
const std::string kFirst = endpoint("stereo", profile("movie", "off"));
const std::string kWide = endpoint("surround", profile("music", "wide"));
const std::string kHeight = endpoint("night", profile("music", "height"));

// In the old file a music call with an empty mode takes surround, with "wide", as it stands before
// night. Once night comes first, or surround no longer fits, the same call takes night, with
// "height". The report then has two lines for it: one for the selection and one for the changed
// entry.
TEST(ToolDiffCalls, WhatMovesOrIsRenamedBehindTheFirst) {
    const std::string old = deviceData(kConstants + kFirst + kWide + kHeight);
    // In the equal-text case an empty mode reads "wide" from either endpoint, so the one line left
    // is for the call that names night. In the last case a TW-9 endpoint stands in front of the
    // two: with the model empty, night goes from "height" to "low" and the empty mode from "wide"
    // to "low", while calls that name TW-410 pass over it and get no line.
    struct Case {
        const char* name;
        std::string newFile;
        std::vector<std::string> lines;
    } const cases[] = {
        {"two endpoints of a type swapped behind the first",
         deviceData(kConstants + kFirst + kHeight + kWide),
         {"~ profile speaker/\"\"/Tarnwick/TW-410/music: selects "
          "speaker/night/Tarnwick/TW-410/music instead of speaker/surround/Tarnwick/TW-410/music",
          "~ profile speaker/\"\"/Tarnwick/TW-410/music tuning-vlldp virtualizer: \"wide\" -> "
          "\"height\""}},
        {"a profile renamed away while another of its type remains",
         deviceData(kConstants + kFirst + endpoint("surround", profile("musik", "wide")) + kHeight),
         {"- profile speaker/surround/Tarnwick/TW-410/music: now null: no endpoint and profile fit "
          "these criteria",
          "+ profile speaker/surround/Tarnwick/TW-410/musik: was null: no endpoint and profile fit "
          "these criteria",
          "~ profile speaker/\"\"/Tarnwick/TW-410/music: selects "
          "speaker/night/Tarnwick/TW-410/music instead of speaker/surround/Tarnwick/TW-410/music",
          "~ profile speaker/\"\"/Tarnwick/TW-410/music tuning-vlldp virtualizer: \"wide\" -> "
          "\"height\""}},
        {"an endpoint renamed away while another of its type remains",
         deviceData(kConstants + kFirst +
                    "<endpoint type='sub' operating_mode='surround' brand='Tarnwick' "
                    "model='TW-410'>" +
                    profile("music", "wide") + "</endpoint>" + kHeight),
         {"- profile speaker/surround/Tarnwick/TW-410/music: now null: no endpoint and profile fit "
          "these criteria",
          "+ profile sub/surround/Tarnwick/TW-410/music: was null: no endpoint and profile fit "
          "these criteria",
          "~ profile speaker/\"\"/Tarnwick/TW-410/music: selects "
          "speaker/night/Tarnwick/TW-410/music instead of speaker/surround/Tarnwick/TW-410/music",
          "~ profile speaker/\"\"/Tarnwick/TW-410/music tuning-vlldp virtualizer: \"wide\" -> "
          "\"height\""}},
        {"the same swap with equal texts changes nothing",
         deviceData(kConstants + kFirst + endpoint("night", profile("music", "wide")) +
                    endpoint("surround", profile("music", "wide"))),
         {"~ profile speaker/night/Tarnwick/TW-410/music tuning-vlldp virtualizer: \"height\" -> "
          "\"wide\""}},
        {"an endpoint of another model moved in front of the two",
         deviceData(kConstants + kFirst + endpoint("night", profile("music", "low"), "TW-9") +
                    kWide + kHeight),
         {"+ profile speaker/night/Tarnwick/TW-9/music: was null: no endpoint and profile fit "
          "these criteria",
          "~ profile speaker/night/Tarnwick/\"\"/music: selects speaker/night/Tarnwick/TW-9/music "
          "instead of speaker/night/Tarnwick/TW-410/music",
          "~ profile speaker/night/Tarnwick/\"\"/music tuning-vlldp virtualizer: \"height\" -> "
          "\"low\"",
          "~ profile speaker/\"\"/Tarnwick/\"\"/music: selects speaker/night/Tarnwick/TW-9/music "
          "instead of speaker/surround/Tarnwick/TW-410/music",
          "~ profile speaker/\"\"/Tarnwick/\"\"/music tuning-vlldp virtualizer: \"wide\" -> "
          "\"low\""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(lines(old, c.newFile), c.lines);
    }
}

// What the README says changes nothing, and what it says does.
TEST(ToolDiffCalls, WhatChangesNothing) {
    // The surround profile takes two values from the lift constant, one of them in a nested eq
    // entry, so a renamed constant is met at both depths. The headphone endpoint is the one of its
    // type: moving it behind the first changes no selection, but putting it in front changes the
    // model from TW-410 to H2.
    const std::string old = deviceData(
        kConstants + "<setting><volume value='20'/></setting>" + kFirst +
        endpoint("surround",
                 "<profile type='music'><tuning-cp><loudness preset='lift'/>"
                 "<eq><f value='80'/><g preset='lift'/></eq></tuning-cp></profile>") +
        "<endpoint type='headphone' operating_mode='stereo' brand='Tarnwick' model='H2'>" +
        profile("music", "wide") + "</endpoint>");
    // Holds whether the report has lines at all, not what they say. The case of the entry's
    // attributes is true although the same preset is still there: note now stands before it, and
    // the first attribute gives the value.
    struct Case {
        const char* name;
        std::string newFile;
        bool changes;
    } const cases[] = {
        {"layout, quotes and comments",
         "<?xml version=\"1.0\"?>\n<!-- r2 -->\n<device_data>\n  <constant>\n    <rate "
         "fs_48000=\"48000\"/>\n    <lift gain=\"3\"/>\n  </constant>\n  <setting><volume "
         "value=\"20\" /></setting>\n" +
             kFirst +
             "\n  <endpoint type=\"speaker\" operating_mode=\"surround\" brand=\"Tarnwick\" "
             "model=\"TW-410\">\n    <!-- music -->\n    <profile type=\"music\">\n      "
             "<tuning-cp>\n        <loudness preset=\"lift\"/>\n        <eq><f value=\"80\"/><g "
             "preset=\"lift\"/></eq>\n      </tuning-cp>\n    </profile>\n  </endpoint>\n"
             "<endpoint type='headphone' operating_mode='stereo' brand='Tarnwick' model='H2'>" +
             profile("music", "wide") + "</endpoint></device_data>\n",
         false},
        {"the attributes of an endpoint in another order",
         deviceData(kConstants + "<setting><volume value='20'/></setting>" + kFirst +
                    "<endpoint model='TW-410' brand='Tarnwick' operating_mode='surround' "
                    "type='speaker'><profile type='music'><tuning-cp><loudness preset='lift'/>"
                    "<eq><f value='80'/><g preset='lift'/></eq></tuning-cp></profile></endpoint>"
                    "<endpoint type='headphone' operating_mode='stereo' brand='Tarnwick' "
                    "model='H2'>" +
                    profile("music", "wide") + "</endpoint>"),
         false},
        {"a constant renamed with the presets that name it",
         deviceData("<constant><rate fs_48000='48000'/><boost gain='3'/></constant>"
                    "<setting><volume value='20'/></setting>" +
                    kFirst +
                    endpoint("surround",
                             "<profile type='music'><tuning-cp><loudness preset='boost'/>"
                             "<eq><f value='80'/><g preset='boost'/></eq></tuning-cp></profile>") +
                    "<endpoint type='headphone' operating_mode='stereo' brand='Tarnwick' "
                    "model='H2'>" +
                    profile("music", "wide") + "</endpoint>"),
         false},
        {"an endpoint of a type of its own moved",
         deviceData(kConstants + "<setting><volume value='20'/></setting>" + kFirst +
                    "<endpoint type='headphone' operating_mode='stereo' brand='Tarnwick' "
                    "model='H2'>" +
                    profile("music", "wide") + "</endpoint>" +
                    endpoint("surround",
                             "<profile type='music'><tuning-cp><loudness preset='lift'/>"
                             "<eq><f value='80'/><g preset='lift'/></eq></tuning-cp></profile>")),
         false},
        {"an entry's attributes in another order: its first gives the value",
         deviceData(kConstants + "<setting><volume value='20'/></setting>" + kFirst +
                    endpoint("surround",
                             "<profile type='music'><tuning-cp><loudness note='x' preset='lift'/>"
                             "<eq><f value='80'/><g preset='lift'/></eq></tuning-cp></profile>") +
                    "<endpoint type='headphone' operating_mode='stereo' brand='Tarnwick' "
                    "model='H2'>" +
                    profile("music", "wide") + "</endpoint>"),
         true},
        {"a new first endpoint: the brand and model a host reads",
         deviceData(kConstants + "<setting><volume value='20'/></setting>" +
                    "<endpoint type='headphone' operating_mode='stereo' brand='Tarnwick' "
                    "model='H2'>" +
                    profile("music", "wide") + "</endpoint>" + kFirst +
                    endpoint("surround",
                             "<profile type='music'><tuning-cp><loudness preset='lift'/>"
                             "<eq><f value='80'/><g preset='lift'/></eq></tuning-cp></profile>")),
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(!lines(old, c.newFile).empty(), c.changes);
    }
}

// Every call a host can make on these files: each profile's values, cut at a
// NUL as a host's criterion ends there, under each choice of empty operating
// mode, brand and model. Built from the attributes, not from the tool's code.
std::set<std::array<std::string, 5>> everyCall(const Vesk::XmlElement& root) {
    // A set, because many of the calls coincide: an endpoint whose operating mode is already empty
    // gives the same call whether or not the mask empties it, and two profiles of one type in one
    // endpoint give the same calls.
    std::set<std::array<std::string, 5>> calls;
    const auto value = [](const Vesk::XmlElement& e, const char* name) {
        const Vesk::XmlAttribute* a = e.findAttribute(name);
        const std::string text = a ? std::string(a->value()) : std::string();
        return text.substr(0, text.find('\0'));
    };
    for (const Vesk::XmlElement& endpoint : root.children()) {
        if (endpoint.name() != "endpoint")
            continue;
        for (const Vesk::XmlElement& profile : endpoint.children()) {
            if (profile.name() != "profile")
                continue;
            // Bit 0 empties the operating mode, bit 1 the brand and bit 2 the model; the two types
            // are kept under all eight masks. Mask 5, for instance, turns
            // speaker/night/Hale/TW-1/music into speaker/""/Hale/""/music.
            for (unsigned mask = 0; mask < 8; ++mask) {
                calls.insert({value(endpoint, "type"),
                              mask & 1 ? "" : value(endpoint, "operating_mode"),
                              mask & 2 ? "" : value(endpoint, "brand"),
                              mask & 4 ? "" : value(endpoint, "model"), value(profile, "type")});
            }
        }
    }
    return calls;
}

// The order of the fields must be that of the arrays everyCall inserts, or the two sets of the
// random test would not match even when the calls do.
std::array<std::string, 5> keyOf(const TuningQuery& q) {
    return {q.endpointType, q.operatingMode, q.brand, q.model, q.profileType};
}

// The calls whose texts diff says differ: each difference's call, the calls
// it stands for, and those of a constant's entries.
void namedCalls(const Difference& d, std::set<std::array<std::string, 5>>& named) {
    if (d.profile) {
        named.insert(keyOf(*d.profile));
        // One difference can stand for several calls, such as the same changed entry seen with the
        // brand given and with it empty. Without these the named set would fall short of what the
        // library shows.
        for (const TuningQuery& q : d.alsoSeenBy)
            named.insert(keyOf(q));
    }
    // A changed constant carries the differences it causes beneath it, so their calls are gathered
    // by recursion, at whatever depth they are nested.
    for (const Difference& effect : d.effects)
        namedCalls(effect, named);
}

// Files of four endpoints drawn from a few of each criterion, some values
// empty, so that calls with empty criteria meet several; each pair is a file
// and one to three edits of it: endpoints swapped, moved, removed or copied,
// a profile or endpoint renamed, a value or a constant changed, a constant
// renamed with its presets left naming the old name.
TEST(ToolDiffCalls, TheCallsNamedAreThoseWhoseTextsDiffer) {
    std::mt19937 random(2027);
    const auto pick = [&](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
    };
    // With so few values to draw from, the four endpoints often agree in several criteria, which
    // is what lets a call with empty criteria fit more than one of them.
    const char* const modes[] = {"stereo", "night", ""};
    const char* const brands[] = {"Tarnwick", "Hale"};
    const char* const models[] = {"TW-1", "TW-2"};
    const char* const types[] = {"music", "movie"};
    const char* const presets[] = {"lift", "cut"};
    // One or two profiles, which may be of the same type, so that the second can be hidden behind
    // the first. pick(4) is nonzero three times in four, so speaker is the more frequent type and
    // its calls meet more candidates.
    const auto makeEndpoint = [&]() {
        std::string profiles;
        for (std::size_t n = 1 + pick(2); n > 0; --n) {
            profiles += "<profile type='" + std::string(types[pick(2)]) +
                        "'><tuning-cp><a value='" + std::to_string(pick(3)) + "'/><b preset='" +
                        presets[pick(2)] + "'/></tuning-cp></profile>";
        }
        return "<endpoint type='" + std::string(pick(4) ? "speaker" : "headphone") +
               "' operating_mode='" + modes[pick(3)] + "' brand='" + brands[pick(2)] + "' model='" +
               models[pick(2)] + "'>" + profiles + "</endpoint>";
    };
    // The rate and lift constants are fixed; the cut constant takes its value and name from the
    // caller. A cutName other than cut leaves the presets that say cut without a constant, and
    // their profiles then give null.
    const auto compose = [](const std::vector<std::string>& endpoints, const std::string& cut,
                            const std::string& cutName) {
        std::string body = "<constant><rate fs_48000='48000'/><lift gain='3'/><" + cutName +
                           " target='" + cut + "'/></constant>";
        for (const std::string& e : endpoints)
            body += e;
        return deviceData(body);
    };
    // Collects the places where from occurs and changes one of them at random, so in an endpoint
    // with two music profiles either may be renamed. Text without a match stays as it is, and pick
    // is not called with 0.
    const auto replaceOnce = [&](std::string& text, const std::string& from,
                                 const std::string& to) {
        std::vector<std::size_t> places;
        for (std::size_t at = text.find(from); at != std::string::npos;
             at = text.find(from, at + 1))
            places.push_back(at);
        if (!places.empty())
            text.replace(places[pick(places.size())], from.size(), to);
    };

    testing_files::ScratchDir dir;
    std::size_t pairs = 0, differing = 0, calls = 0;
    for (int round = 0; round < 300; ++round) {
        std::vector<std::string> endpoints;
        for (int i = 0; i < 4; ++i)
            endpoints.push_back(makeEndpoint());
        const std::string old = compose(endpoints, "-6", "cut");
        std::string cut = "-6", cutName = "cut";
        for (std::size_t edits = 1 + pick(3); edits > 0; --edits) {
            // Indexes run from 1 to 3, so the first endpoint is never edited or moved. i and j may
            // be equal, in which case a swap does nothing and the pair may stay the same.
            const std::size_t i = 1 + pick(3), j = 1 + pick(3);
            switch (pick(8)) {
                case 0:
                    std::swap(endpoints[i], endpoints[j]);
                    break;
                case 1:
                    // A removal is made up for by a new endpoint at the end, and a copy by a
                    // pop_back, so there are four endpoints after each edit and the indexes of the
                    // next one stay valid.
                    endpoints.erase(endpoints.begin() + static_cast<long>(i));
                    endpoints.push_back(makeEndpoint());
                    break;
                case 2:
                    // With i = 3 the copy goes to place 1 and its original is the one popped,
                    // which makes it a move: 0 1 2 3 becomes 0 3 1 2. With i = 1 it is a true
                    // copy, 0 1 1 2, and the second of the two is shadowed.
                    endpoints.insert(endpoints.begin() + 1, endpoints[i]);
                    endpoints.pop_back();
                    break;
                case 3:
                    replaceOnce(endpoints[i], "type='music'", "type='musik'");
                    break;
                case 4:
                    replaceOnce(endpoints[i], "operating_mode='", "operating_mode='x");
                    break;
                case 5:
                    replaceOnce(endpoints[i], "<a value='", "<a value='9");
                    break;
                case 6:
                    cut = "-7";
                    break;
                default:
                    cutName = "cut_db";  // the presets still name cut
                    break;
            }
        }
        const std::string now = compose(endpoints, cut, cutName);
        const std::string oldPath = dir.write("old.xml", old), newPath = dir.write("new.xml", now);
        const Handle a(oldPath), b(newPath);
        const ParsedTree oldTree(old), newTree(now);
        const Vesk::XmlElement *oldRoot = oldTree.root.get(), *newRoot = newTree.root.get();

        std::set<std::array<std::string, 5>> differ, named;
        // Calls of both files are needed: one that just one file can answer gives a text on one
        // side and null on the other, and counts as different.
        std::set<std::array<std::string, 5>> all = everyCall(*oldRoot);
        for (const auto& call : everyCall(*newRoot))
            all.insert(call);
        for (const auto& c : all) {
            const auto x = take(ParseTuningData(a.get(), c[0].c_str(), c[1].c_str(), c[2].c_str(),
                                                c[3].c_str(), c[4].c_str()));
            const auto y = take(ParseTuningData(b.get(), c[0].c_str(), c[1].c_str(), c[2].c_str(),
                                                c[3].c_str(), c[4].c_str()));
            if (x != y)
                differ.insert(c);
        }
        for (const Difference& d : compareFiles(*oldRoot, *newRoot))
            namedCalls(d, named);
        // Equality checks both directions: a call named though its texts agree fails, and so does
        // a call whose texts differ but that no difference names. Both files are printed so that
        // the failing pair can be looked at by itself.
        EXPECT_EQ(named, differ) << old << "\n" << now;
        ++pairs;
        differing += differ.empty() ? 0 : 1;
        calls += all.size();
    }
    // The edits made most pairs differ, over thousands of calls.
    EXPECT_GT(differing, pairs / 2);
    // Over 300 pairs this asks for more than ten calls a pair on average, so a generator that came
    // to make too few could not pass unnoticed.
    EXPECT_GT(calls, 3000u);
}

}  // namespace
