/*
 * Prints the usual console report and gathers one result per benchmark name as the runs come in;
 * once all have been reported, it prints Markdown tables made from those results. The tables find
 * their figures by name strings joined from a prefix and a document label, so a renamed benchmark
 * does not fail but turns its cells into "-". The same happens to benchmarks that a filter left
 * out, which lets a partial run still print the tables it has figures for.
 */
#include "RatioReporter.h"

#include <cstdio>
#include <ostream>

#include "Benchmarks.h"

namespace SonalithBench {

namespace {

// Text longer than 31 characters is cut, not written past the buffer. With the default format
// 1.234 gives "1.23".
std::string fixed(double value, const char* format = "%.2f") {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    // The minimum of repetitions when there are any, else the best single run:
    // the least that other work on the machine added to the figure.
    for (const Run& run : runs) {
        // Besides failed runs this drops those with no iterations, which would divide by zero
        // below.
        if (run.error_occurred || run.iterations == 0)
            continue;
        // "min" is the statistic that registerBenchmark adds. Other aggregates, such as mean and
        // standard deviation, are dropped by the next test.
        const bool minimum = run.run_type == Run::RT_Aggregate && run.aggregate_name == "min";
        if (run.run_type != Run::RT_Iteration && !minimum)
            continue;
        // The accumulated time covers all iterations of the run. For benchmarks with manual time
        // it is the sum of the times they set themselves.
        const double seconds = run.real_accumulated_time / static_cast<double>(run.iterations);
        Result result{seconds, minimum, {}};
        for (const auto& [name, counter] : run.counters)
            result.counters[name] = counter.value;
        // The function name lacks the suffixes that the library adds for time type and iteration
        // count, such as "/real_time", so it equals the registered name that Finalize looks up.
        const std::string& name = run.run_name.function_name;
        const auto found = results_.find(name);
        // A minimum replaces whatever is there, and a single run replaces only a slower single
        // run. Runs of 5, 4 and 6 ms leave 4 ms; a minimum that follows takes its place, and later
        // single runs no longer change it.
        if (found == results_.end() || minimum ||
            (!found->second.minimum && seconds < found->second.seconds)) {
            results_[name] = std::move(result);
        }
    }
}

// Null when the name has no usable run. The pointer stays good through Finalize, which adds no
// results.
const RatioReporter::Result* RatioReporter::find(const std::string& name) const {
    const auto found = results_.find(name);
    return found == results_.end() ? nullptr : &found->second;
}

void RatioReporter::Finalize() {
    std::ostream& out = GetOutputStream();
    // Time of the pugixml figure over time of the other: above 1 is faster than pugixml.
    auto speed = [this](const std::string& ours, const std::string& theirs) -> std::string {
        const Result* a = find(ours);
        const Result* b = find(theirs);
        // With 20 ms for pugixml and 5 ms for the other, the cell reads 4.00.
        return a && b ? fixed(b->seconds / a->seconds) : "-";
    };
    auto counter = [this](const std::string& name, const char* key) -> std::string {
        const Result* r = find(name);
        if (!r)
            return "-";
        // A benchmark may have run without setting this counter: queried_x is left out when the
        // measuring process reports a negative value for it.
        const auto found = r->counters.find(key);
        return found == r->counters.end() ? "-" : fixed(found->second);
    };
    auto row = [&out](const std::string& title, const std::vector<std::string>& cells) {
        out << "| " << title;
        for (const std::string& cell : cells)
            out << " | " << cell;
        out << " |\n";
    };

    out << "\nSpeed as a ratio to pugixml in this run, " << heap_ << ", " << documents_
        << " (pugixml's time / the other's time, the least of the repetitions of each; above 1 "
           "is faster than pugixml)\n\n";
    std::vector<std::string> labels;
    for (const DocumentKind& kind : kDocuments)
        labels.push_back(kind.label);
    row("measured : against pugixml", labels);
    // The second row of a Markdown table sets the alignment: "---:" puts the numbers to the right.
    // It needs as many cells as the header.
    row("---", std::vector<std::string>(labels.size(), "---:"));
    auto speedRow = [&](const std::string& title, const std::string& ours,
                        const std::string& theirs) {
        std::vector<std::string> cells;
        // Both prefixes end in a slash, so that "sonalith/read/" and "5MB" join to a registered
        // name.
        for (const std::string& label : labels)
            cells.push_back(speed(ours + label, theirs + label));
        row(title, cells);
    };
    speedRow("OpenTuningFile + CloseTuningFile : load_file + destruction", "sonalith/open+close/",
             "pugixml/load_file+destroy/");
    speedRow("reader from memory : load_buffer", "sonalith/read/", "pugixml/load_buffer/");
    speedRow("tree teardown : document destruction", "sonalith/teardown/", "pugixml/destroy/");
    // From here to the end of this table the first name is a peer or a limit, not the library, so
    // above 1 means that this one is faster than pugixml.
    speedRow("tinyxml2 Parse + destruction : load_buffer + destruction", "tinyxml2/parse+destroy/",
             "pugixml/load_buffer+destroy/");
    speedRow("RapidXML copy + parse + destruction : load_buffer + destruction",
             "rapidxml/copy+parse+destroy/", "pugixml/load_buffer+destroy/");
    speedRow("memchr scan for '<' : load_buffer + destruction", "limit/memchr_scan/",
             "pugixml/load_buffer+destroy/");
    speedRow("file read into a std::string : load_file + destruction", "limit/read_file/",
             "pugixml/load_file+destroy/");

    out << "\nResident memory as a multiple of the file size, " << documents_
        << " (each figure in a fresh process of its own, glibc's default heap)\n\n";
    row("measured", labels);
    row("---", std::vector<std::string>(labels.size(), "---:"));
    auto memoryRow = [&](const std::string& title, const std::string& who, const char* key) {
        std::vector<std::string> cells;
        // The counters are already multiples of the file size, so they are printed without a
        // further division.
        for (const std::string& label : labels)
            cells.push_back(counter("memory/" + who + "/" + label, key));
        row(title, cells);
    };
    memoryRow("held by an open handle", "sonalith", "held_x");
    memoryRow("pugixml: held by a loaded document", "pugixml", "held_x");
    memoryRow("held by an open handle once it has answered ParseTuningData", "sonalith",
              "queried_x");
    memoryRow("peak during OpenTuningFile", "sonalith", "peak_x");
    memoryRow("pugixml: peak during load_file", "pugixml", "peak_x");

    out << "\nRenderers, " << heap_ << ", " << documents_
        << ": MB/s (10^6 bytes a second) of the text returned, and that as a ratio to pugixml's "
           "load_file MB/s on the same document\n\n";
    row("renderer / document", {"text MB/s", "ratio"});
    row("---", {"---:", "---:"});
    auto renderRow = [&](const std::string& title, const std::string& name,
                         const std::string& label) {
        const Result* ours = find(name + label);
        const Result* theirs = find("pugixml/load_file+destroy/" + label);
        // The text's rate stands alone too: a run of the renderers only (say
        // --benchmark_filter=parse_) still shows it.
        // A rate is the bytes of one iteration over its least time: the
        // "min" of the bytes_per_second counter is the slowest repetition's.
        const auto rateOf = [](const Result* r) {
            if (!r)
                return 0.0;
            const auto bytes = r->counters.find("bytes");
            // Zero stands for a missing figure, which the tests below turn into "-".
            return bytes == r->counters.end() ? 0.0 : bytes->second / r->seconds;
        };
        std::string rate = "-", ratio = "-";
        // If 5,000,000 bytes take 0.01 s, the rate is 5e8 bytes a second and prints as 500.
        // Against a pugixml rate of 2.5e8 the ratio is 2.00.
        if (const double a = rateOf(ours); a > 0) {
            rate = fixed(a / 1e6, "%.0f");
            if (const double b = rateOf(theirs); b > 0)
                ratio = fixed(a / b);
        }
        row(title + " / " + label, {rate, ratio});
    };
    for (const std::string& label : labels)
        renderRow("ParseSettings", "sonalith/parse_settings/", label);
    for (const std::string& label : labels)
        renderRow("ParseTuningData, a typical profile", "sonalith/parse_tuning_data/", label);
    for (const ProfileSpec& kind : kLargeProfiles)
        renderRow("ParseTuningData", "sonalith/parse_tuning_data/", kind.label);
    out << "\nParseTuningData from one handle, " << heap_ << ", " << documents_
        << ": one profile (of the last endpoint) again and again; every profile of the document "
           "in turn, from a new handle (whose first call makes its tables) and from one that "
           "has made them; and those totals against one OpenTuningFile + CloseTuningFile (at "
           "most 1 is the target)\n\n";
    row("document", {"one profile, us", "profiles", "every profile, new handle, ms",
                     "every profile, ms", "new handle : one open", "every profile : one open"});
    row("---", {"---:", "---:", "---:", "---:", "---:", "---:"});
    for (const std::string& label : labels) {
        const Result* one = find("sonalith/parse_tuning_data/" + label);
        const Result* first = find("sonalith/every_profile_new_handle/" + label);
        const Result* every = find("sonalith/every_profile/" + label);
        const Result* open = find("sonalith/open+close/" + label);
        const auto ms = [](const Result* r) { return r ? fixed(r->seconds * 1e3) : "-"; };
        const auto perOpen = [open](const Result* r) {
            // 30 ms for every profile against 40 ms for one open and close gives 0.75, which meets
            // the target.
            return r && open ? fixed(r->seconds / open->seconds) : "-";
        };
        row(label, {one ? fixed(one->seconds * 1e6) : "-",
                    counter("sonalith/every_profile/" + label, "profiles"), ms(first), ms(every),
                    perOpen(first), perOpen(every)});
    }
    // Relies on the order of kLargeProfiles, the smaller first, and on its tenfold step from 10000
    // to 100000 entries, from which the printed 10x comes. Times of 2 ms and 21 ms print as
    // 10.50x; without both figures the line is left out.
    const Result* small = find("sonalith/parse_tuning_data/" + kLargeProfiles[0].label);
    const Result* large = find("sonalith/parse_tuning_data/" + kLargeProfiles[1].label);
    if (small && large) {
        out << "\nParseTuningData growth: " << kLargeProfiles[1].label << " takes "
            << fixed(large->seconds / small->seconds) << "x the time of " << kLargeProfiles[0].label
            << " (linear: 10x)\n";
    }
}

}  // namespace SonalithBench
