# Shared by the 32-bit machine's scripts (sourced, not run).
#   machine_dir               where the machine is kept: KVOTLA_X86_MACHINE, or kvotla/x86-machine
#                             in the user's cache folder
#   machine_sound DIR RECIPE  whether DIR holds a machine made by RECIPE, whole and unchanged
machine_dir=${KVOTLA_X86_MACHINE:-${XDG_CACHE_HOME:-$HOME/.cache}/kvotla/x86-machine}

machine_sound() {
  local dir=$1 recipe=$2
  [ "$(cat "$dir/recipe" 2>/dev/null)" = "$recipe" ] &&
    (cd "$dir" && sha256sum --quiet --check vmlinuz.sha256 initrd.img.sha256 root.img.sha256) >/dev/null 2>&1
}
