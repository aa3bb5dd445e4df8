# A new user's machine: a plain Debian root, made afresh from Debian's archive, with nothing in
# it but what a minimal Debian has, git and ca-certificates (sourced, not run; needs root and
# mmdebstrap).
#   make_plain_root ROOT [SUITE]
#                             makes it in ROOT (a folder that does not exist yet), from this
#                             machine's mirrors, of its own release (bookworm) or SUITE (trixie,
#                             Debian 13); what any chroot is given of its host comes along: the
#                             apt sources, apt's proxy settings, the certificate authorities this
#                             machine trusts, and the name server
#   in_root ROOT COMMAND...   runs COMMAND (as root, in /root) inside it, in a mount and process
#                             namespace of its own: /proc, /sys, /dev (and with DISPLAY set, the
#                             host's X sockets) there for it alone, and every process it starts
#                             ended with it. The environment is a new login's, and what names a
#                             proxy or certificate authority (and CI, DISPLAY, KVOTLA_*) is
#                             passed on
#   remove_plain_root ROOT    removes it, refusing while anything is mounted in it
# The root is gigabytes once the project's packages and builds are in it.
here_plain_root=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here_plain_root/archive.sh"

make_plain_root() {
  local root=$1 suite=${2:-bookworm} sources file
  sources=$root.sources
  sources_for "$suite" "$sources" || return 1
  unpack_root "$root" "$sources" git,ca-certificates --variant=minbase || { echo "could not make a plain Debian root" >&2; return 1; }
  # apt inside asks the same archive (mmdebstrap leaves the sources it was given), the same way,
  # as the host does.
  for file in /etc/apt/apt.conf.d/*; do
    grep -qsi 'proxy' "$file" && cp "$file" "$root/etc/apt/apt.conf.d/"
  done
  # The certificate authorities the host trusts beyond Debian's own (a proxy's, say).
  if compgen -G '/usr/local/share/ca-certificates/*' >/dev/null; then
    cp -r /usr/local/share/ca-certificates/. "$root/usr/local/share/ca-certificates/"
    in_root "$root" update-ca-certificates >/dev/null 2>&1
  fi
  cp -L /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
}

# The variables that say how this machine reaches the network, and those the run is steered by.
passed_environment() {
  local name
  for name in $(compgen -e); do
    case $name in
      http_proxy|https_proxy|no_proxy|HTTP_PROXY|HTTPS_PROXY|NO_PROXY|NODE_EXTRA_CA_CERTS|SSL_CERT_FILE|SSL_CERT_DIR|CURL_CA_BUNDLE) ;;
      npm_config_*|CI|DISPLAY|KVOTLA_*) ;;
      *) continue ;;
    esac
    printf '%s=%s\0' "$name" "${!name}"
  done
}

in_root() {
  local root=$1
  shift
  local environment=()
  mapfile -d '' environment < <(passed_environment)
  # A private mount namespace: nothing mounted here is seen outside, and all of it goes when the
  # last process inside ends. A process namespace: its first process is the command, and when it
  # ends, everything it left running is ended by the kernel.
  unshare --mount --propagation private --pid --fork -- bash -c '
    set -e
    root=$1 count=$2
    shift 2
    mount --bind "$root" "$root"
    mount -t proc proc "$root/proc"
    mount --rbind /sys "$root/sys"
    mount --make-rslave "$root/sys"
    mount --rbind /dev "$root/dev"
    mount --make-rslave "$root/dev"
    mount -t tmpfs -o mode=1777 tmpfs "$root/dev/shm"
    if [ -n "${DISPLAY:-}" ] && [ -d /tmp/.X11-unix ]; then
      mkdir -p "$root/tmp/.X11-unix"
      mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix"
    fi
    exec chroot "$root" /usr/bin/env -i HOME=/root USER=root LOGNAME=root SHELL=/bin/bash LANG=C.UTF-8 \
      PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin "${@:1:count}" \
      /bin/bash -c "cd /root && exec \"\$@\"" _ "${@:count+1}"
  ' _ "$root" "${#environment[@]}" "${environment[@]}" "$@"
}

remove_plain_root() {
  local root=$1
  [ -d "$root" ] || return 0
  if findmnt -rn -o TARGET | grep -q "^$root/"; then
    echo "not removing $root: something is still mounted in it" >&2
    return 1
  fi
  rm -rf --one-file-system "$root" "$root.log" "$root.sources"
}
