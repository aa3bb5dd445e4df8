#!/usr/bin/env bash
# Makes the 32-bit x86 machine that runs Kvotla's 32-bit Windows programs where the kernel runs
# no 32-bit code: a 32-bit Debian 12 with Debian's 32-bit Wine, booted by QEMU's system emulator
# (machine.sh). Made from Debian's packages alone, once, and kept outside the checkout:
#   make.sh [DIR]        makes DIR (default: machine.sh's) if it is missing, damaged or out of
#                        date, and says so; returns at once when it is sound
# What the machine is: the 32-bit Debian's root as an ext4 image (booted read-only, with its
# changes kept in memory: every boot is the same), its 686 kernel, and a small boot image of our
# own that loads the drivers, puts the root together and starts the machine's agent. Nothing is
# run as 32-bit code to make it: the packages are unpacked, not configured (the little of their
# set-up the machine needs is done here), so no emulator is registered with the kernel, and
# nothing outside DIR changes.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/common.sh"
. "$here/../debian/archive.sh"
dir=${1:-$machine_dir}

# What the machine is made of: a change here, or in the agent or the boot script, makes it anew.
packages=(
  wine wine32                                        # Debian's Wine 8, the 32-bit one
  fonts-wine libxcomposite1 libxcursor1 libxfixes3   # what Wine's X11 driver and its texts load
  libxi6 libxinerama1 libxrandr2 libxrender1 libxxf86vm1
  linux-image-686                                    # the kernel
  busybox-static                                     # the boot image's tools, and the agent's network set-up
  bash dash coreutils util-linux mount sed hostname libc-bin   # the agent
)
modules=(virtio_pci virtio_blk virtio_net crc32c_generic ext4 overlay 9pnet_virtio 9p)
recipe=$(cat "$0" "$here/agent.sh" "$here/boot.sh" | sha256sum | cut -c1-16)

if machine_sound "$dir" "$recipe"; then
  exit 0
fi
if [ -e "$dir/recipe" ]; then
  echo "The 32-bit machine in $dir is damaged or out of date: making it anew."
else
  echo "Making the 32-bit machine in $dir (32-bit Debian 12 and Wine, from Debian's packages; once)."
fi
for tool in mmdebstrap qemu-system-i386 mke2fs cpio strings ldconfig; do
  command -v "$tool" >/dev/null || { echo "making the 32-bit machine needs $tool (bash scripts/deps.sh installs it)" >&2; exit 1; }
done
mkdir -p "$dir"
work=$(mktemp -d "$dir/making.XXXXXX")
trap 'rm -rf "$work"' EXIT
rm -f "$dir/recipe" "$dir"/*.sha256

# The root: the packages and what they depend on, unpacked, from Debian 12, whatever this
# machine runs: Debian 13 has no 32-bit PC kernel. The same archive as this machine's.
sources=$work/sources
sources_for bookworm "$sources" || exit 1
include=$(IFS=,; echo "${packages[*]}")
unpack_root "$work/root" "$sources" "$include" --variant=extract --arch=i386 || { echo "could not unpack the 32-bit packages" >&2; exit 1; }
root=$work/root
# What the packages' own set-up does that the machine needs: the libraries' cache, and Wine's
# zlib1.dll, which Debian's Wine makes at set-up from the MinGW build, marked as Wine's own.
ldconfig -r "$root"
zlib=$root/usr/i686-w64-mingw32/lib/zlib1.dll
{ head -c 64 "$zlib"; printf 'Wine builtin DLL'; head -c 16 /dev/zero; tail -c +97 "$zlib"; } \
  >"$root/usr/lib/i386-linux-gnu/wine/i386-windows/zlib1.dll"
printf 'root:x:0:0:root:/root:/bin/bash\n' >"$root/etc/passwd"
printf 'root:x:0:\n' >"$root/etc/group"
echo kvotla-x86 >"$root/etc/hostname"
install -m 755 "$here/agent.sh" "$root/sbin/kvotla-agent"
kernel_version=$(ls "$root/lib/modules")

# The boot image: busybox, the drivers in the order they depend on each other, and boot.sh.
boot=$work/boot
mkdir -p "$boot"/{bin,dev,proc,sys,lower,upper,root,modules}
cp "$root/bin/busybox" "$boot/bin/busybox"
ordered=()
add_module() {
  local name=$1 file dependency
  for done in "${ordered[@]}"; do [ "$(basename "$done" .ko)" = "$name" ] && return 0; done
  file=$(find "$root/lib/modules/$kernel_version" -name "$name.ko" | head -n 1)
  [ -n "$file" ] || { echo "the 32-bit kernel has no module $name" >&2; exit 1; }
  for dependency in $(strings -a "$file" | sed -n 's/^depends=//p' | tr , ' '); do
    add_module "$dependency"
  done
  ordered+=("$file")
}
for module in "${modules[@]}"; do add_module "$module"; done
for file in "${ordered[@]}"; do cp "$file" "$boot/modules/"; done
for file in "${ordered[@]}"; do basename "$file"; done >"$boot/modules/order"
install -m 755 "$here/boot.sh" "$boot/init"
(cd "$boot" && find . | LC_ALL=C sort | cpio --quiet -o -H newc -R 0:0 | gzip -9 >"$work/initrd.img")
cp "$root/boot/vmlinuz-$kernel_version" "$work/vmlinuz"
rm -rf "$root/boot" "$root/lib/modules" "$root/usr/share/doc" "$root/usr/share/man"

# The root's image, with room for nothing more: the machine never writes to it.
size=$(( $(du -sm "$root" | cut -f1) * 11 / 10 + 64 ))
mke2fs -q -t ext4 -O ^metadata_csum,^has_journal -L kvotla-x86 -d "$root" "$work/root.img" "${size}M" >/dev/null
rm -rf "$root"

for file in vmlinuz initrd.img root.img; do
  mv "$work/$file" "$dir/$file"
  (cd "$dir" && sha256sum "$file" >"$file.sha256")
done
echo "$recipe" >"$dir/recipe"
echo "The 32-bit machine is made ($(du -sh "$dir" | cut -f1) in $dir)."
