#!/bin/busybox sh
# The 32-bit machine's boot image's init: loads the drivers, puts the root together (the
# read-only image below, its changes in memory above), mounts the host's folders that
# kvotla.shares names at the same paths, and hands over to the agent.
# The host's folders are cached as the machine reads them (Wine maps programs, which 9p's
# uncached modes hand over as zeros here, and reads them slowly); the folder kvotla.run names,
# where the host and the agent talk, is mounted over them uncached, so that each sees at once
# what the other writes there.
/bin/busybox --install -s /bin
mount -t proc proc /proc
mount -t sysfs sys /sys
mount -t devtmpfs dev /dev
halt() { echo "kvotla-x86 boot: $*"; echo o >/proc/sysrq-trigger; sleep 10; }
for module in $(cat /modules/order); do
  insmod "/modules/$module" || halt "could not load $module"
done
for _ in $(seq 100); do [ -b /dev/vda ] && break; sleep 0.1; done
mount -t ext4 -o ro /dev/vda /lower || halt "no root image"
mount -t tmpfs -o mode=755 changes /upper
mkdir /upper/data /upper/work
mount -t overlay -o lowerdir=/lower,upperdir=/upper/data,workdir=/upper/work root /root || halt "no overlay"
shares=$(sed -n 's/.*kvotla\.shares=\([^ ]*\).*/\1/p' /proc/cmdline)
for share in $(echo "$shares" | tr , ' '); do
  mkdir -p "/root/$share"
  mount -t 9p -o trans=virtio,version=9p2000.L,cache=loose,msize=262144 "$share" "/root/$share" ||
    halt "could not mount the host's /$share"
done
run=$(sed -n 's/.*kvotla\.run=\([^ ]*\).*/\1/p' /proc/cmdline)
mkdir -p "/root$run"
mount -t 9p -o trans=virtio,version=9p2000.L,msize=262144 kvotla-run "/root$run" || halt "could not mount $run"
mount --move /dev /root/dev
mount --move /proc /root/proc
mount --move /sys /root/sys
exec switch_root /root /sbin/kvotla-agent
