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
    struct Item {
        std::string_view name;  // up to a NUL
        std::string_view value;
    };

    // items: kept by the caller from one entry to the next.
    Items(const Vesk::XmlElement& entry, const ConstantTable& table, std::vector<Item>& items)
        : items_(items) {
        items_.clear();
        for (const Vesk::XmlElement& item : entry.children()) {
            const std::string_view name = bytes::untilNul(item.name());
            items_.push_back({name, bytes::untilNul(resolve(item, table))});
            if (shown_ == kAll && name.size() != item.name().size()) {
                shown_ = items_.size() - 1;
                length_ += 1 + name.size();
            } else if (shown_ == kAll) {
                length_ += name.size() + items_.back().value.size() + 3;
            }
        }
    }

    std::size_t length() const { return length_; }

    void write(char* out) const {
        for (std::size_t i = 0; i < items_.size(); ++i) {
            *out++ = '[';
            out = bytes::copy(out, items_[i].name);
            if (i == shown_)
                return;
            *out++ = ':';
            out = bytes::copy(out, items_[i].value);
            *out++ = ']';
        }
    }

  private:
    static constexpr std::size_t kAll = static_cast<std::size_t>(-1);

    std::vector<Item>& items_;
    std::size_t length_ = 0;
    std::size_t shown_ = kAll;  // the item whose name holds a NUL: the last one shown
};

}  // namespace

void renderPresets(const Vesk::XmlElement& block, OutputBuffer& buffer,
                   const ConstantTable& table) {
    std::string header("[");
    header.append(block.name()).append("] :");
    buffer.appendEntry(std::string_view(header));

    std::vector<Items::Item> items;
    for (const Vesk::XmlElement& entry : block.children()) {
        if (entry.childCount() == 0) {
            buffer.appendEntry(entry.name(), resolve(entry, table));
            continue;
        }
        const Items value(entry, table, items);
        buffer.appendEntry(entry.name(), value.length(), [&value](char* out) { value.write(out); });
    }
}

}  // namespace Sonalith
