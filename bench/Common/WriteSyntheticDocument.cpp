// synthetic-document STYLE MINIMUM_BYTES OUT: writes a synthetic document of the style (quarters, linked,
// shapesAndText, realistic, older) and at least the given size to OUT, for timing whole programs over it
// (scenetool load --quiet).
#include "tests/Common/SyntheticDocument.hpp"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

// Exits with 2 for bad arguments and 1 when writing fails. Arguments are checked and the whole
// text is built in memory before OUT is opened, so a wrong style or size leaves an existing file
// as it was.
int main(int argc, char** argv) {
    using namespace vantiro;
    if (argc != 4) {
        std::fputs(
            "usage: synthetic-document quarters|linked|shapesAndText|realistic|older MINIMUM_BYTES OUT\n",
            stderr);
        return 2;
    }
    const std::string_view name = argv[1];
    SyntheticDocument::Options options;
    if (name == "quarters")
        options.style = SyntheticDocument::Style::quarters;
    else if (name == "linked")
        options.style = SyntheticDocument::Style::linked;
    else if (name == "shapesAndText")
        options.style = SyntheticDocument::Style::shapesAndText;
    else if (name == "realistic")
        options.style = SyntheticDocument::Style::realistic;
    else if (name == "older")
        options.style = SyntheticDocument::Style::older;
    else {
        std::fprintf(stderr, "unknown style %s\n", argv[1]);
        return 2;
    }
    char* end = nullptr;
    const unsigned long long minimum = std::strtoull(argv[2], &end, 10);
    // The first test catches text with no number at its start, the second anything left after it:
    // "10MB" stops at the M and is refused.
    if (end == argv[2] || *end != '\0') {
        std::fprintf(stderr, "not a size: %s\n", argv[2]);
        return 2;
    }
    options.minimumBytes = static_cast<std::size_t>(minimum);
    const std::string text = SyntheticDocument::text(options);
    std::ofstream out(argv[3], std::ios::binary);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // A failed open also ends here, since writing to a stream that did not open leaves it failed.
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", argv[3]);
        return 1;
    }
    // Reports the size produced, which can exceed the minimum asked for.
    std::printf("%zu bytes\n", text.size());
    return 0;
}
