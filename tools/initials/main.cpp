// lq-initials OUT: writes the initials table, one byte per code point from
// U+4E00 to U+9FA6: the lower-case initial of the character's Mandarin
// reading, or 0 for U+9FA6. The reading is ICU's Han-to-Latin transform
// (accents stripped); the rows below name readings that win over it.
#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace
{

constexpr char32_t kFirst = 0x4E00;
constexpr char32_t kLast = 0x9FA6; // has no initial

struct Override {
    char32_t codePoint;
    char initial;
};

// Characters whose common reading is not the transform's first one.
constexpr Override kOverrides[] = {
    { 0x91CD, 'z' }, // 重
    { 0x957F, 'z' }, // 长
    { 0x884C, 'x' }, // 行
    { 0x963F, 'a' }, // 阿
};

// The transform spells a few readings with a vowel first; those never start
// with i, u or v, but guard against it: such a character takes its second letter.
char initialOf(const icu::UnicodeString &latin)
{
    for (int i = 0; i < latin.length(); ++i) {
        const char16_t c = latin.charAt(i);
        const char lower = (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : char(c);
        if (lower < 'a' || lower > 'z')
            continue;
        if (lower == 'i' || lower == 'u' || lower == 'v')
            continue;
        return lower;
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: lq-initials OUT\n");
        return 2;
    }
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Transliterator> toLatin(
        icu::Transliterator::createInstance("Han-Latin; Latin-ASCII", UTRANS_FORWARD, status));
    if (U_FAILURE(status)) {
        std::fprintf(stderr, "no Han-Latin transform: %s\n", u_errorName(status));
        return 1;
    }
    std::vector<char> table;
    table.reserve(kLast - kFirst + 1);
    int missing = 0;
    for (char32_t c = kFirst; c < kLast; ++c) {
        icu::UnicodeString text { UChar32(c) };
        toLatin->transliterate(text);
        char initial = initialOf(text);
        for (const Override &o : kOverrides) {
            if (o.codePoint == c)
                initial = o.initial;
        }
        if (initial == 0) {
            // No reading known: the initial of the nearest earlier character keeps the order
            // sensible.
            ++missing;
            initial = table.empty() ? 'y' : table.back();
        }
        table.push_back(initial);
    }
    table.push_back(0);
    std::FILE *out = std::fopen(argv[1], "wb");
    if (!out || std::fwrite(table.data(), 1, table.size(), out) != table.size()
        || std::fclose(out) != 0) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    std::fprintf(stderr, "%zu entries, %d without a reading\n", table.size(), missing);
    return 0;
}
