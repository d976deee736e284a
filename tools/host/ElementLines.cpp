/*
 * Finds the lines of chosen elements by matching two counts. numbersOf walks the tree and notes
 * each wanted element's place in document order; the bytes are then parsed again, and Counter
 * notes the offset of the '<' at each of those places. The offsets come out in the order of the
 * sorted wanted list, so the two pair up by index. When their sizes differ, no lines are kept and
 * lineOf gives none.
 */
#include "host/ElementLines.h"

#include <algorithm>
#include <functional>

#include "Parser.h"
#include "ReadObserver.h"
#include "source/Document.h"

namespace Sonalith::Tool {

namespace {

using Vesk::XmlElement;

// The reader reports the elements in document order, which is the order of
// their records in the tree: the n-th reported is the n-th of a walk.
class Counter : public Vesk::ReadObserver {
  public:
    Counter(const char* base, const std::vector<std::size_t>& numbers)
        : base_(base), numbers_(numbers) {}
    void element(const XmlElement&, const char* lt, const char*, const char*, bool) override {
        while (next_ < numbers_.size() && numbers_[next_] == count_) {
            offsets.push_back(static_cast<std::size_t>(lt - base_));
            ++next_;
        }
        ++count_;
    }
    std::vector<std::size_t> offsets;

  private:
    const char* base_;
    const std::vector<std::size_t>& numbers_;
    std::size_t count_ = 0, next_ = 0;
};

// The document-order numbers of the elements wanted, sorted by address, which
// is document order.
std::vector<std::size_t> numbersOf(const XmlElement& root,
                                   const std::vector<const XmlElement*>& wanted) {
    std::vector<std::size_t> numbers;
    std::size_t count = 0, next = 0;
    const auto visit = [&](const XmlElement& element) {
        while (next < wanted.size() && wanted[next] == &element) {
            numbers.push_back(count);
            ++next;
        }
        ++count;
    };
    // The root is number 0. If its first child, number 1, has two childless children, they are 2
    // and 3, and the root's second child is 4.
    visit(root);
    std::vector<XmlElement::ChildList::iterator> at, end;
    at.push_back(root.children().begin());
    end.push_back(root.children().end());
    while (!at.empty() && next < wanted.size()) {
        if (at.back() == end.back()) {
            at.pop_back();
            end.pop_back();
            continue;
        }
        const XmlElement& child = *at.back();
        // Moved on before the child's own iterators are pushed, so that the walk takes the next
        // sibling when it comes back to this level.
        ++at.back();
        visit(child);
        at.push_back(child.children().begin());
        end.push_back(child.children().end());
    }
    return numbers;
}

}  // namespace

ElementLines::ElementLines(std::string_view bytes, const XmlElement& root,
                           std::vector<const XmlElement*> wanted) {
    wanted.erase(std::remove(wanted.begin(), wanted.end(), nullptr), wanted.end());
    // std::less orders any two pointers, where a plain < promises nothing for elements of separate
    // arrays.
    std::sort(wanted.begin(), wanted.end(), std::less<const XmlElement*>());
    wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
    if (wanted.empty())
        return;
    const std::vector<std::size_t> numbers = numbersOf(root, wanted);
    Counter counter(bytes.data(), numbers);
    try {
        Vesk::Parser parser(bytes.data(), bytes.size());
        XmlElement::read(parser, counter);
    } catch (const std::exception&) {
        return;  // it read before: only memory can fail it now, and lines are not vital
    }
    // A wanted element that is not in the tree stops numbersOf's matching there, and the sizes
    // then differ.
    if (counter.offsets.size() != wanted.size())
        return;
    const LineIndex index(bytes);
    for (std::size_t i = 0; i < wanted.size(); ++i)
        lines_[wanted[i]] = index.at(counter.offsets[i]).line;
}

std::optional<std::size_t> ElementLines::lineOf(const XmlElement* element) const {
    const auto found = lines_.find(element);
    if (found == lines_.end())
        return std::nullopt;
    return found->second;
}

}  // namespace Sonalith::Tool
