# Debian's packages taken from the archive this machine installs from (sourced, not run), for
# the roots the tests make: the 32-bit machine's (testing/x86-machine/make.sh) and a new user's
# plain Debian (plain_root.sh).
#   apt_sources               prints this machine's apt sources file for Debian's archive (the
#                             mirrors a root is taken from, naming this machine's release:
#                             Debian 12 or 13), or fails
#   sources_for SUITE FILE    writes to FILE the same sources for a suite of the same archive
#                             (trixie beside this machine's bookworm, or bookworm beside its
#                             trixie, say)
#   unpack_root ROOT SOURCES PACKAGES [MMDEBSTRAP OPTIONS...]
#                             a root made by mmdebstrap of PACKAGES (a comma-separated list) and
#                             what they depend on; the options say how (--variant, --arch)
# SOURCES is an apt sources file naming the suite's mirrors; the root is of its first suite.
# mmdebstrap's whole account is kept in ROOT.log.
# The archive now and then answers a download with an error (a 503, say) instead of the file.
# apt asks again for a download that broke off (Acquire::Retries), but not for one the server
# refused, and the making then ends with "apt download failed". So a making that failed on
# files the archive did not give ("E: Failed to fetch") is tried again, twice, after a pause;
# one that failed otherwise (a package that does not exist, a full disk) ends at once.

# The first suite a sources file names (deb822 or one-line).
suite_of() {
  sed -nE 's/^Suites:[[:space:]]*([^[:space:]]+).*/\1/p; s/^deb[[:space:]]+(\[[^]]*\][[:space:]]+)?[^[:space:]]+[[:space:]]+([^[:space:]]+).*/\2/p' "$1" | head -n 1
}

# The releases a machine of the project's may run, by codename.
kDebianReleases='bookworm|trixie'

apt_sources() {
  local candidate
  for candidate in /etc/apt/sources.list.d/*.sources /etc/apt/sources.list; do
    grep -qsE "^(Suites:|deb ).*\\b($kDebianReleases)\\b" "$candidate" && { echo "$candidate"; return 0; }
  done
  echo "no apt sources on this machine to take a Debian root from" >&2
  return 1
}

sources_for() {
  local suite=$1 file=$2 sources release
  sources=$(apt_sources) || return 1
  release=$(suite_of "$sources")
  release=${release%%-*}
  sed -E "s/\\b$release\\b/$suite/g" "$sources" >"$file"
}

unpack_root() {
  local root=$1 sources=$2 packages=$3 try refused
  shift 3
  for try in 1 2 3; do
    rm -rf "$root"
    if mmdebstrap --verbose --aptopt='Acquire::Retries "3"' "$@" \
         --include="$packages" "$(suite_of "$sources")" "$root" "$sources" >"$root.log" 2>&1; then
      return 0
    fi
    refused=$(grep -c "^E: Failed to fetch " "$root.log" || true)
    if [ "$refused" -eq 0 ] || [ $try -eq 3 ]; then
      tail -20 "$root.log" >&2
      return 1
    fi
    echo "The archive did not give $refused of the packages ($(grep -m1 '^E: Failed to fetch ' "$root.log" | cut -c20-)):" \
         "asking again in $((try * try * 5)) s." >&2
    sleep $((try * try * 5))
  done
}
