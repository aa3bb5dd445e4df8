#!/usr/bin/env bash
# Installs the Debian packages that one job needs, and only those the machine lacks: with
# everything present it asks apt nothing and returns at once.
#
#   bash scripts/deps.sh [app|release|test|new-machine]
#     app          building the program and opening its window (scripts/start.sh)
#     release      making every download (scripts/release.sh)
#     test         building and running every test (scripts/test.sh); the default
#     new-machine  making a plain Debian and watching the README's commands in it
#                  (scripts/new-machine.sh): nothing of the project's own is built here
#
# Only the packages named here, and what they depend on: apt's recommended packages are not
# taken. Where a tier needs a package that only another one recommends, it is named below with
# the reason.
set -euo pipefail

purpose=${1:-test}
# The release this machine runs: some packages are named for their version (Debian 12's clang
# is 14, Debian 13's 19).
release=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
case $release in
  trixie) clang_runtime=libclang-rt-19-dev ;;
  *) clang_runtime=libclang-rt-14-dev ;;
esac
case $purpose in
  app|release|test|new-machine) ;;
  *) echo "usage: bash scripts/deps.sh [app|release|test|new-machine]" >&2; exit 2 ;;
esac

packages=(
  cmake ninja-build g++ pkg-config gzip
  qt6-base-dev qt6-svg-dev                          # the window; the icons rendered at build time
  qt6-wayland                                       # the window on a Wayland session, natively
  qt6-translations-l10n                             # Qt's own texts in Russian
  fonts-dejavu-core                                 # the sans-serif fallback with Cyrillic
  libxcb1-dev                                       # the layer watches its X11 connection
  dpkg-dev                                          # Debian's hardening flags, which the build takes
)
if [ "$purpose" != app ]; then
  packages+=(
    file                                            # the Debian package's library dependencies (CPack)
    g++-mingw-w64-x86-64 g++-mingw-w64-i686 wine64  # the Windows builds (the 64-bit toolchain finds its Wine)
    librsvg2-bin nsis zip                           # the Windows icon, installer and portable ZIP
    emscripten python3                              # the web build (WebAssembly) and its site
  )
fi
if [ "$purpose" = test ]; then
  packages+=(
    libgtest-dev libbenchmark-dev                     # tests and benchmarks
    clang "$clang_runtime"                            # sanitizer build and the fuzzer
    desktop-file-utils appstream                      # packaging checks
    lintian devscripts man-db                         # Debian's own checks: lintian, hardening-check, man
    python3-gi gir1.2-gtk-3.0                         # the icon theme lookup in the package check
    xvfb x11-utils                                    # the installed program in a real X window
    openbox icewm xdotool wmctrl xclip imagemagick    # the real-desktop tiers: window managers, driving, screenshots
    gdb                                               # the stacks of a program that hangs in a tier
    weston                                            # the Wayland tier: a compositor nested in Xvfb
    dbus at-spi2-core gir1.2-atspi-2.0 orca           # the accessibility tier: the AT-SPI bus and a screen reader
    chromium firefox-esr webkit2gtk-driver            # the web tests in Chromium, Firefox and WebKit (MiniBrowser)
    x11-xserver-utils                                 # xset: WebKit's tests switch the X server's key repeat off
    diffoscope-minimal locales                        # the release check: where two builds differ; the rebuild's locale
  )
  # The browser tests' driver comes from the npm registry (npm ci); Node.js may come from
  # elsewhere than Debian, with its own npm.
  command -v npm >/dev/null || packages+=(npm)
fi
# The plain Debian's maker builds nothing of the project's: only what it needs itself.
if [ "$purpose" = new-machine ]; then
  packages=(
    mmdebstrap                                      # the plain Debian root
    xvfb x11-utils openbox xdotool wmctrl           # the X server its window opens on, and closing it
  )
fi
# The 32-bit Windows programs' tests: where the kernel runs 32-bit code, under Debian's own
# 32-bit Wine, which needs dpkg to take i386 packages (said when it is added); elsewhere in a
# 32-bit x86 machine that the test command makes from Debian's packages (testing/x86-machine/).
add_i386=no
if [ "$purpose" = test ]; then
  . "$(dirname "${BASH_SOURCE[0]}")/../testing/x86-machine/common.sh"
  if runs_32_bit_code; then
    dpkg --print-foreign-architectures | grep -qx i386 || add_i386=yes
    packages+=(wine32:i386)
  else
    packages+=(qemu-system-x86 mmdebstrap cpio socat e2fsprogs binutils)
  fi
fi

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
  [ "$status" = installed ] || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=(env DEBIAN_FRONTEND=noninteractive)
[ "$(id -u)" -eq 0 ] || sudo=(sudo env DEBIAN_FRONTEND=noninteractive)
if [ "$add_i386" = yes ]; then
  echo "Adding i386 to dpkg's architectures, for Debian's 32-bit Wine (wine32:i386)"
  "${sudo[@]}" dpkg --add-architecture i386
fi
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
