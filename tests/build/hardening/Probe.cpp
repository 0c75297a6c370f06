// SPDX-License-Identifier: GPL-3.0-or-later
// A program in which each hardening flag leaves a trace: a local array, which
// the stack protector guards, and a copy into it, which _FORTIFY_SOURCE turns
// into a checked call. The room for the copy is read through volatile, so
// that no compiler can prove the copy safe and leave the check out.
#include <algorithm>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    char line[64];
    std::size_t volatile room = sizeof line;
    if (argc > 0) {
        std::size_t const length = std::min(std::size_t{room}, std::strlen(argv[0]) + 1);
        std::memcpy(line, argv[0], length);
        line[sizeof line - 1] = '\0';
        std::puts(line);
    }
}
