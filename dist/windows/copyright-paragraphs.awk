# SPDX-License-Identifier: GPL-3.0-or-later
# awk -v files=REGEX -v except=REGEX -f copyright-paragraphs.awk COPYRIGHT COPYRIGHT
#
# From a Debian copyright file in the machine-readable format (DEP-5): the
# paragraphs whose Files field names a path matching `files` and none
# matching `except` (empty: no exception), then the stand-alone License
# paragraphs of the licences they name without their text. The file is
# given twice: the first pass collects, the second prints those licences.
# Prints nothing when no paragraph matches.
BEGIN {
    RS = ""
    ORS = "\n\n"
}

# The value of field `name` of paragraph `p`, with its continuation lines.
function field(p, name,    lines, n, i, value, inside) {
    n = split(p, lines, "\n")
    value = ""
    inside = 0
    for (i = 1; i <= n; i++) {
        if (index(lines[i], name ":") == 1) {
            value = substr(lines[i], length(name) + 2)
            inside = 1
        } else if (inside && lines[i] ~ /^[ \t]/) {
            value = value "\n" lines[i]
        } else {
            inside = 0
        }
    }
    return value
}

FNR == NR {
    if ($0 !~ /^Files:/) {
        next
    }
    names = field($0, "Files")
    if (names !~ files || (except != "" && names ~ except)) {
        next
    }
    print
    licence = field($0, "License")
    # A licence named alone on its line has its text in a paragraph of its own.
    if (licence !~ /\n/) {
        sub(/^[ \t]+/, "", licence)
        wanted[licence] = 1
    }
    next
}

/^License:/ && $0 !~ /\nFiles:/ {
    name = field($0, "License")
    sub(/\n.*/, "", name)
    sub(/^[ \t]+/, "", name)
    if (name in wanted) {
        print
        delete wanted[name]
    }
}
