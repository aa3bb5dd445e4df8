#!/usr/bin/env bash
# Making the 32-bit machine survives the archive refusing a download: through a proxy that
# answers the first package file asked for with a 503 (as the archive now and then does, and
# as apt's own retries do not cover), the machine's root is unpacked all the same, and the
# making says what it asked for again. A small root (busybox alone), the way make.sh unpacks it.
#   archive_test.sh
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/../debian/archive.sh"
work=$(mktemp -d)
proxy=""
trap '[ -n "$proxy" ] && { kill "$proxy"; wait "$proxy"; } 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

python3 "$here/refusing_proxy.py" "$work/port" >"$work/refused" 2>"$work/proxy.log" &
proxy=$!
for _ in $(seq 100); do [ -s "$work/port" ] && break; sleep 0.05; done
[ -s "$work/port" ] || fail "the proxy did not start: $(cat "$work/proxy.log")"
# Debian 12's, as make.sh takes them on either Debian.
sources=$work/sources
sources_for bookworm "$sources" || fail "no apt sources"

unpack_root "$work/root" "$sources" busybox-static --variant=extract --arch=i386 \
  --aptopt="Acquire::http::Proxy \"http://127.0.0.1:$(cat "$work/port")\"" 2>"$work/said" ||
  fail "the root was not unpacked: $(cat "$work/said")"
[ -s "$work/refused" ] || fail "the proxy refused nothing: nothing was tried"
[ -x "$work/root/bin/busybox" ] || fail "the root has no busybox"
grep -q "asking again" "$work/said" || fail "the making did not say it asked again: $(cat "$work/said")"
echo "refused once: $(cat "$work/refused")"
echo "said: $(cat "$work/said")"
echo "the root was unpacked all the same"
