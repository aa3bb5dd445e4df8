# Shared by the 32-bit machine's scripts (sourced, not run).
#   machine_dir               where the machine is kept: KVOTLA_X86_MACHINE, or kvotla/x86-machine
#                             in the user's cache folder
#   machine_sound DIR RECIPE  whether DIR holds a machine made by RECIPE, whole and unchanged
#   runs_32_bit_code          whether the kernel runs 32-bit x86 programs itself
#   time_scale_32_bit         how much longer than natively a 32-bit program takes here: 1, or 10
#                             where it runs emulated in the machine
machine_dir=${KVOTLA_X86_MACHINE:-${XDG_CACHE_HOME:-$HOME/.cache}/kvotla/x86-machine}

machine_sound() {
  local dir=$1 recipe=$2
  [ "$(cat "$dir/recipe" 2>/dev/null)" = "$recipe" ] &&
    (cd "$dir" && sha256sum --quiet --check vmlinuz.sha256 initrd.img.sha256 root.img.sha256) >/dev/null 2>&1
}

# Whether this kernel runs 32-bit x86 programs itself: a 32-bit program of ten instructions'
# worth that only exits, tried (a kernel without 32-bit support says "Exec format error"). An
# emulator registered for such programs would run it too: then the machine is used all the same.
# KVOTLA_X86_EMULATE=1 asks for the machine where the kernel would do.
runs_32_bit_code() {
  local probe status
  [ "${KVOTLA_X86_EMULATE:-}" = 1 ] && return 1
  grep -qs '^interpreter .*qemu-i386' /proc/sys/fs/binfmt_misc/* && return 1
  probe=$(mktemp)
  # ELF header, one program header loading the file at 0x08048000, and: mov eax,1; xor ebx,ebx; int 0x80
  printf '\x7fELF\x01\x01\x01\0\0\0\0\0\0\0\0\0\x02\0\x03\0\x01\0\0\0\x54\x80\x04\x08\x34\0\0\0\0\0\0\0\0\0\0\0\x34\0\x20\0\x01\0\0\0\0\0\0\0' >"$probe"
  printf '\x01\0\0\0\0\0\0\0\0\x80\x04\x08\0\x80\x04\x08\x5d\0\0\0\x5d\0\0\0\x05\0\0\0\0\x10\0\0' >>"$probe"
  printf '\xb8\x01\0\0\0\x31\xdb\xcd\x80' >>"$probe"
  chmod +x "$probe"
  "$probe" 2>/dev/null
  status=$?
  rm -f "$probe"
  return $status
}

time_scale_32_bit() {
  if runs_32_bit_code; then echo 1; else echo 10; fi
}
