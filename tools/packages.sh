# SPDX-License-Identifier: GPL-3.0-or-later
# Debian packages the project needs, and the one place that installs them.
# Sourced by ./play, ./check, ./package and ./benchmark.

# To build the game alone (./play, a packager): no test framework.
BUILD_PACKAGES="cmake ninja-build g++ qt6-base-dev libxcb1-dev"
# To run it: Qt's own texts (a field's context menu) in the user's language,
# and Qt's Wayland platform, so that the game runs natively on Wayland.
RUN_PACKAGES="qt6-translations-l10n qt6-wayland"
# To build the Debian package (./package).
PACKAGE_PACKAGES="$BUILD_PACKAGES build-essential debhelper dpkg-dev"
# To build Qt for Windows from Debian's source (tools/qt-windows): the mingw-w64
# cross compiler, dpkg-source to unpack the source, and the Linux Qt, whose
# moc, rcc and uic the cross build uses.
QT_WINDOWS_PACKAGES="cmake ninja-build g++-mingw-w64-x86-64-posix dpkg-dev debian-archive-keyring qt6-base-dev qt6-base-dev-tools"
# To build the whole game for Windows and its installer (./package-windows).
WINDOWS_PACKAGES="$QT_WINDOWS_PACKAGES nsis"
# To build the tests under AddressSanitizer and UndefinedBehaviorSanitizer
# and the libFuzzer targets (the sanitize preset): clang, its sanitizer and
# fuzzer runtimes, and llvm-symbolizer for readable reports.
SANITIZE_PACKAGES="clang libclang-rt-14-dev llvm"
# To build and run every test (./check): GoogleTest, QtSvg for the picture
# tests, an X server for the end-to-end test, a German locale for the log's
# date and time, image tools for the picture checks, clang-format for the
# sources' style, and the validators of the installed tree and the package;
# for the Windows build of the core, the mingw-w64 cross compiler, Wine to run
# its tests, and GoogleTest's sources to build it with that compiler; Qt's
# private headers to switch accessibility on in the window tests as Qt's own
# tests do; a window manager, a session bus and AT-SPI with its Python
# bindings for the end-to-end accessibility test; the screen reader Orca
# with speech-dispatcher and espeak-ng (German, into ALSA's null device: no
# sound card) for the end-to-end test with Orca; a Wayland compositor and
# Qt's Wayland platform for the end-to-end test on Wayland; 7z to unpack the
# Windows setup for the checks of its files.
CHECK_PACKAGES="$PACKAGE_PACKAGES $RUN_PACKAGES $SANITIZE_PACKAGES desktop-file-utils appstream lintian libgtest-dev qt6-svg-dev qt6-base-private-dev clang-format git xvfb xauth xdotool x11-utils imagemagick locales faketime
    g++-mingw-w64-x86-64-posix wine wine64 googletest openbox dbus-daemon dbus-bin at-spi2-core python3-gi gir1.2-atspi-2.0
    orca speech-dispatcher speech-dispatcher-espeak-ng espeak-ng weston qt6-wayland p7zip-full $WINDOWS_PACKAGES"
# To measure: the X client bench/xwatch (Xlib, DAMAGE, XTEST for a click it
# times itself), Google Benchmark for the log, the profilers used for
# docs/performance.md, and stress-ng to load the machine beside the running
# stopwatch.
BENCH_PACKAGES="$CHECK_PACKAGES libbenchmark-dev libx11-dev libxdamage-dev libxtst-dev valgrind heaptrack stress-ng"

# ensure_packages PKG...: installs what is missing. As root with apt-get;
# otherwise prints the one command that would do it and exits.
ensure_packages() {
    local missing=() pkg
    for pkg in "$@"; do
        dpkg-query -W -f='${db:Status-Status}' "$pkg" 2>/dev/null | grep -qx installed || missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "Missing Debian packages. Install them with:"
        echo "  sudo apt-get install --no-install-recommends ${missing[*]}"
        exit 1
    fi
    echo "Installing ${missing[*]} ..."
    export DEBIAN_FRONTEND=noninteractive
    # Another apt (an unattended upgrade) may hold the lock for a while.
    apt-get -o DPkg::Lock::Timeout=600 update -qq
    apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# ensure_locale NAME: generates a glibc locale such as de_DE.UTF-8.
ensure_locale() {
    local name=$1 canonical
    canonical=$(echo "$name" | sed 's/UTF-8/utf8/')
    locale -a 2>/dev/null | grep -qx "$canonical" && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "The locale $name is missing. Generate it with:"
        echo "  sudo sed -i 's/^# *$name/$name/' /etc/locale.gen && sudo locale-gen"
        exit 1
    fi
    grep -q "^$name" /etc/locale.gen 2>/dev/null \
        || sed -i "s/^# *$name/$name/" /etc/locale.gen
    grep -q "^$name" /etc/locale.gen || echo "$name UTF-8" >> /etc/locale.gen
    locale-gen >/dev/null
}
