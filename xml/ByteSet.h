// A set of bytes as a 256-entry table, built at compile time from the literal
// string of its members, so that membership is one load per byte.
#pragma once

#include <cstddef>
#include <string_view>

namespace Vesk {

class ByteSet {
  public:
    constexpr explicit ByteSet(std::string_view members) : member_() {
        for (char c : members)
            member_[static_cast<unsigned char>(c)] = true;
    }
    // This set and every byte from first to last.
    constexpr ByteSet withRange(unsigned char first, unsigned char last) const {
        ByteSet set = *this;
        for (unsigned c = first; c <= last; ++c)
            set.member_[c] = true;
        return set;
    }
    constexpr bool contains(char c) const { return member_[static_cast<unsigned char>(c)]; }

  private:
    bool member_[256];
};

// The sets the reader works with, named for where it uses them; tools that
// explain a reading use the same ones.
namespace Bytes {
inline constexpr ByteSet kSpace{" \t\r\n"};         // trimmed from element text
inline constexpr ByteSet kTagNameEnd{"\t\r\n />"};  // ends a name in a start tag
inline constexpr ByteSet kAttributeNameEnd{"\t\r\n =/>"};
inline constexpr ByteSet kCloseNameEnd{"\t\r\n >"};  // ends the name in a close tag
// What an element name starts with: ASCII letters, '_', ':' and 0x80..0xFF.
inline constexpr ByteSet kNameStart =
    ByteSet("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_:").withRange(0x80, 0xFF);
}  // namespace Bytes

}  // namespace Vesk
