#pragma once

// The core's texts are UTF-32; these make them readable in test output and
// usable as names of table rows.

#include <cstdio>
#include <string>
#include <string_view>

namespace teploty::testing {

// The text in UTF-8, for messages and comparisons that print readably.
inline std::string utf8(std::u32string_view text)
{
    std::string out;
    for (const char32_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xc0 | c >> 6);
            out += static_cast<char>(0x80 | (c & 0x3f));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xe0 | c >> 12);
            out += static_cast<char>(0x80 | (c >> 6 & 0x3f));
            out += static_cast<char>(0x80 | (c & 0x3f));
        } else {
            out += static_cast<char>(0xf0 | c >> 18);
            out += static_cast<char>(0x80 | (c >> 12 & 0x3f));
            out += static_cast<char>(0x80 | (c >> 6 & 0x3f));
            out += static_cast<char>(0x80 | (c & 0x3f));
        }
    }
    return out;
}

// The text spelled as the name of a table row: letters and digits as they
// are, each other character as a word between underscores ("273.15" is
// "273_dot_15", "-INF" is "minus_INF", U+00A0 is "U00A0"), so that
// `ctest -R` picks a row by its text.
inline std::string caseName(std::u32string_view text)
{
    if (text.empty())
        return "empty";
    std::string name;
    for (const char32_t c : text) {
        if ((c >= U'0' && c <= U'9') || (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z')) {
            name += static_cast<char>(c);
            continue;
        }
        std::string word;
        switch (c) {
        case U'-':
            word = "minus";
            break;
        case U'+':
            word = "plus";
            break;
        case U'.':
            word = "dot";
            break;
        case U',':
            word = "comma";
            break;
        case U' ':
            word = "space";
            break;
        case U'\t':
            word = "tab";
            break;
        case U'\n':
            word = "lf";
            break;
        case U'\v':
            word = "vt";
            break;
        case U'\f':
            word = "ff";
            break;
        case U'\r':
            word = "cr";
            break;
        case U'\b':
            word = "backspace";
            break;
        default: {
            char code[16];
            std::snprintf(code, sizeof code, "U%04X", static_cast<unsigned>(c));
            word = code;
        }
        }
        if (!name.empty() && name.back() != '_')
            name += '_';
        name += word + '_';
    }
    if (name.back() == '_')
        name.pop_back();
    return name;
}

} // namespace teploty::testing
