// The reader on arbitrary bytes. A document either fails with one of the
// reader's own exceptions or gives a tree that keeps every promise of
// XmlElement.h; anything else (a crash, a sanitizer report, another exception,
// a broken promise) is a finding.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ByteSet.h"
#include "Classify.h"
#include "FuzzTargets.h"
#include "Parser.h"
#include "ReadWith.h"
#include "ReadingOutcome.h"
#include "ReferenceReader.h"
#include "StringUtil.h"
#include "TreeBuffer.h"
#include "XmlElement.h"

namespace SonalithFuzz {

namespace {

using Vesk::XmlAttribute;
using Vesk::XmlElement;

bool nulTerminated(std::string_view text) {
    return text.data() && text.data()[text.size()] == '\0';
}

bool containsAnyOf(std::string_view text, const Vesk::ByteSet& set) {
    for (char c : text) {
        if (set.contains(c))
            return true;
    }
    return false;
}

bool startsName(char c) {
    const auto b = static_cast<unsigned char>(c);
    return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || b == '_' || b == ':' || b >= 0x80;
}

void checkElement(const XmlElement& element) {
    const std::string_view prefix = element.prefix();
    const std::string_view name = element.name();
    const std::string_view text = element.text();
    check(nulTerminated(name) && nulTerminated(text), "element texts are NUL-terminated");
    check(prefix.find(':') == std::string_view::npos, "a prefix holds no colon");
    // Without a prefix the tag may have started with the colon, so only a
    // prefix shows the tag's first byte.
    check(prefix.empty() || startsName(prefix[0]), "a tag name starts with a name-start byte");
    check(!containsAnyOf(prefix, Vesk::Bytes::kTagNameEnd) &&
              !containsAnyOf(name, Vesk::Bytes::kTagNameEnd),
          "a tag name holds no end byte");
    check(text.find('<') == std::string_view::npos, "text stops at the first '<'");
    check(Vesk::StringUtil::trim(std::string(text)) == text, "text is trimmed");

    for (const XmlAttribute& attribute : element.attributes()) {
        check(attribute.prefix().empty(), "attribute prefixes are empty");
        check(nulTerminated(attribute.name()) && nulTerminated(attribute.value()),
              "attribute texts are NUL-terminated");
        check(!containsAnyOf(attribute.name(), Vesk::Bytes::kAttributeNameEnd),
              "an attribute name holds no end byte");
        const XmlAttribute* found = element.findAttribute(attribute.name());
        check(found && found <= &attribute && found->name() == attribute.name(),
              "findAttribute gives the first attribute of a name");
    }
    check(element.findAttribute("\x01 no such name") == nullptr, "findAttribute misses");

    std::size_t children = 0;
    for (const XmlElement& child : element.children()) {
        ++children;
        const XmlElement* found = element.findChild(child.name());
        check(found && found->name() == child.name(), "findChild finds a child by its name");
    }
    check(children == element.childCount() && children == element.children().size(),
          "childCount counts the children");
}

}  // namespace

// Every classifier this machine runs reads the document exactly as the
// move-by-move reference reader does.
void compareWithReference(const char* bytes, std::size_t size) {
    const std::string document(bytes, size);
    const std::string expected = ReferenceReader::read(document);
    using Vesk::detail::Classifier;
    for (Classifier kind : {Classifier::kPortable, Classifier::kSse2, Classifier::kAvx2}) {
        const Vesk::detail::ClassifyBlocks classify = Vesk::detail::classifier(kind);
        if (!classify)
            continue;
        const std::string actual = ReadingOutcome::of(document, [classify](Vesk::Parser& parser) {
            return Vesk::detail::readWith(parser, classify);
        });
        check(actual == expected, "the reader reads as the reference reader does");
        // Into the document's own block: with no room before the document, and
        // with the room the library gives it.
        for (const std::size_t front :
             {std::size_t(0), Vesk::detail::TreeBuffer::frontFor(document, document.size())}) {
            const std::string inBlock = ReadingOutcome::ofBlock(
                document, front, [classify](Vesk::Parser& parser, Vesk::detail::ByteBlock& block) {
                    return Vesk::detail::readWith(parser, block, classify);
                });
            check(inBlock == expected, "the reader reads into the document's block alike");
        }
    }
}

void exerciseReader(const std::uint8_t* data, std::size_t size) {
    const char* const bytes = reinterpret_cast<const char*>(data);
    compareWithReference(bytes, size);
    Vesk::Parser parser(bytes, size);
    XmlElement::Ptr root;
    try {
        root = XmlElement::read(parser);
    } catch (const Vesk::Parser::Exception& e) {
        check(std::string_view(e.what()).find(": [") != std::string_view::npos,
              "parser messages carry the rest of the document");
        return;
    } catch (const XmlElement::Exception&) {
        return;
    }
    check(root != nullptr, "a read that returns gives a root");
    check(parser.current() >= bytes && parser.current() <= bytes + size,
          "the cursor stays inside the document");

    // Iterative walk: the tree may be as deep as the bound allows.
    std::vector<std::pair<const XmlElement*, std::size_t>> pending{{root.get(), 1}};
    while (!pending.empty()) {
        const auto [element, depth] = pending.back();
        pending.pop_back();
        check(depth <= XmlElement::kMaxDepth, "the tree keeps the nesting bound");
        checkElement(*element);
        for (const XmlElement& child : element->children())
            pending.push_back({&child, depth + 1});
    }
}

}  // namespace SonalithFuzz
