#include "base/LineEnd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace lumo;

// Every place of a CR or LF, before, on and after the edges of the blocks looked at together,
// among tabs, other control bytes and bytes of UTF-8 text, as a byte-by-byte search finds it.
TEST(FindLineEnd, FindsTheFirstCrOrLfWhereverItStands) {
    const std::string filler = "a\tb\x0B\x0C\xC4\x8D\x7F\x80\xFF c";
    for (const char end : {'\r', '\n'})
        for (size_t length = 0; length < 150; ++length)
            for (size_t at = 0; at <= length; ++at) {
                std::string text;
                for (size_t i = 0; i < length; ++i)
                    text += filler[i % filler.size()];
                if (at < length)
                    text[at] = end;
                const char* found = FindLineEnd(text.data(), text.data() + text.size());
                ASSERT_EQ(found - text.data(), static_cast<std::ptrdiff_t>(at))
                    << "length " << length << " at " << at;
            }
    // Long lines, the end before, on and after the edges of the stretches searched at a time.
    std::string longText(200000, 'x');
    for (const char end : {'\r', '\n'})
        for (const size_t at : {size_t(63), size_t(64), size_t(65), size_t(65535), size_t(65536),
                                size_t(65600), size_t(131135), size_t(131136), size_t(199999)}) {
            longText[at] = end;
            EXPECT_EQ(FindLineEnd(longText.data(), longText.data() + longText.size()) -
                          longText.data(),
                      static_cast<std::ptrdiff_t>(at))
                << "at " << at;
            // The other line end after it does not count.
            if (at + 1 < longText.size())
                longText[at + 1] = end == '\r' ? '\n' : '\r';
            EXPECT_EQ(FindLineEnd(longText.data(), longText.data() + longText.size()) -
                          longText.data(),
                      static_cast<std::ptrdiff_t>(at));
            std::fill(longText.begin(), longText.end(), 'x');
        }
    EXPECT_EQ(FindLineEnd(longText.data(), longText.data() + longText.size()),
              longText.data() + longText.size());
    // The end given stops the search, also before a line end that lies beyond it.
    const std::string text = "abcdefghijklmnopqrstuvwxyz\n";
    EXPECT_EQ(FindLineEnd(text.data(), text.data() + 20), text.data() + 20);
    EXPECT_EQ(FindLineEnd(text.data(), text.data()), text.data());
}
