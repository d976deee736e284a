#include <string>
#include <string_view>
#include <vector>

#include "Renderers.h"
#include "XmlElement.h"

namespace Sonalith {

namespace {

// An element's value by its first attribute alone: "value" is the text itself,
// "preset" names a constant; any other name, or no attribute, is the empty text.
std::string_view resolve(const Vesk::XmlElement& element, const ConstantTable& table) {
    const auto attributes = element.attributes();
    if (attributes.empty())
        return {};
    const Vesk::XmlAttribute& first = attributes[0];
    if (first.name() == "value")
        return first.value();
    if (first.name() == "preset")
        return lookupConstant(table, first.value());
    return {};
}

// The value of a composite entry: "[" name ":" value "]" for each of its
// children. Every value is resolved before any byte is written, so that the
// entry's room is made first and a preset that names no constant leaves the
// entry out. Like any value the run of items ends at its first NUL byte, which
// only an item's name can hold: that item's name is cut there and nothing
// follows it.
class Items {
  public:
    // values: kept by the caller from one entry to the next.
    Items(const Vesk::XmlElement& entry, const ConstantTable& table,
          std::vector<std::string_view>& values)
        : entry_(entry), values_(values) {
        values_.clear();
        for (const Vesk::XmlElement& item : entry.children())
            values_.push_back(bytes::untilNul(resolve(item, table)));
        std::size_t i = 0;
        for (const Vesk::XmlElement& item : entry.children()) {
            const std::string_view name = bytes::untilNul(item.name());
            if (name.size() != item.name().size()) {
                cut_ = i;
                length_ += 1 + name.size();
                break;
            }
            length_ += name.size() + values_[i++].size() + 3;
        }
    }

    std::size_t length() const { return length_; }

    void write(char* out) const {
        std::size_t i = 0;
        for (const Vesk::XmlElement& item : entry_.children()) {
            *out++ = '[';
            out = bytes::copy(out, bytes::untilNul(item.name()));
            if (i == cut_)
                return;
            *out++ = ':';
            out = bytes::copy(out, values_[i++]);
            *out++ = ']';
        }
    }

  private:
    const Vesk::XmlElement& entry_;
    std::vector<std::string_view>& values_;
    std::size_t length_ = 0;
    std::size_t cut_ = static_cast<std::size_t>(-1);  // the item whose name holds a NUL
};

}  // namespace

void renderPresets(const Vesk::XmlElement& block, OutputBuffer& buffer,
                   const ConstantTable& table) {
    std::string header("[");
    header.append(block.name()).append("] :");
    buffer.appendEntry(std::string_view(header));

    std::vector<std::string_view> values;
    for (const Vesk::XmlElement& entry : block.children()) {
        if (entry.childCount() == 0) {
            buffer.appendEntry(entry.name(), resolve(entry, table));
            continue;
        }
        const Items items(entry, table, values);
        buffer.appendEntry(entry.name(), items.length(), [&items](char* out) { items.write(out); });
    }
}

}  // namespace Sonalith
