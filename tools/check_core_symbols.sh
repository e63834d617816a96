#!/usr/bin/env bash
# Checks the promise that the core does no I/O and keeps no state: its
# archive may call nothing that touches files, the environment, processes or
# the network, and may define no writable data. A failure names the symbol.
#
#   tools/check_core_symbols.sh path/to/libvireo_core.a
set -euo pipefail
archive=${1:?usage: check_core_symbols.sh libvireo_core.a}

# Calls the core must never make (C names; C++ stream and file classes by
# their mangled stems). The thread-exit registrations are what a
# thread-local with a destructor calls: the core has none (host/README.md).
forbidden='^(open|open64|openat|creat|fopen|fopen64|freopen|fdopen|read|write|pread|pwrite|readv|writev|close|stat|stat64|fstat|lstat|access|faccessat|opendir|readdir|unlink|rename|mkdir|getenv|secure_getenv|setenv|putenv|unsetenv|clearenv|socket|connect|bind|listen|accept|accept4|send|sendto|sendmsg|recv|recvfrom|recvmsg|getaddrinfo|gethostbyname|system|popen|fork|vfork|execl|execlp|execle|execv|execve|execvp|posix_spawn|posix_spawnp|dlopen|mmap|syscall|ioctl|printf|fprintf|vprintf|vfprintf|puts|fputs|fputc|putchar|fwrite|fflush|perror|time|gettimeofday|clock_gettime|rand|srand|random|pthread_create|abort|exit|_exit|__cxa_thread_atexit|__cxa_thread_atexit_impl|_tlv_atexit)$'
forbidden_cxx='(St4cout|St4cerr|St4clog|basic_ifstream|basic_ofstream|basic_fstream|basic_filebuf|random_device|ios_base4Init)'

defined=$(nm --defined-only -g "$archive" 2>/dev/null | awk 'NF==3 {print $3}' | sort -u)
undefined=$(nm -u "$archive" 2>/dev/null | awk '{print $NF}' | grep -v ':$' | sort -u)
external=$(comm -23 <(echo "$undefined") <(echo "$defined"))

status=0
while read -r sym; do
  [ -z "$sym" ] && continue
  base=${sym%%@*}
  if [[ $base =~ $forbidden ]] || [[ $base =~ $forbidden_cxx ]]; then
    echo "forbidden call in the core: $base ($(c++filt "$base"))"
    status=1
  fi
done <<<"$external"

# Writable data: any object symbol in a writable section (.data, .bss and
# their thread-local kin), which is where globals and function-local statics
# and their guards live. Vtables and typeinfo (.data.rel.ro, read-only once
# relocated) and the unwinder's personality references (DW.ref.*) are the
# C++ runtime's own. The one exception is the arena's pair of thread-local
# pointers (host/base/arena.cpp): the arena of the call running on the
# thread, set for that call only, and the thread's own arena, which only
# values made outside any call (by tests and tools) use. Both start as null,
# so no guard of a thread's first use comes with them.
arena_slots='^(_ZN5vireo12_GLOBAL__N_19installedE|_ZN5vireo12_GLOBAL__N_112thread_arenaE)$'
while IFS='|' read -r sym _ _ _ _ _ section; do
  sym=$(echo "$sym" | xargs)
  [[ $sym =~ $arena_slots && $section =~ \.tbss ]] && continue
  echo "writable global in the core: $sym ($(c++filt "$sym"), in ${section// /})"
  status=1
done < <(nm -f sysv --defined-only "$archive" 2>/dev/null |
  awk -F'|' 'NF>=7 && $7 ~ /\.(data|bss|tdata|tbss)/ && $7 !~ /\.data\.rel\.ro/ && $1 !~ /^DW\.ref\./')

if [ $status -eq 0 ]; then
  echo "core symbols: no I/O, environment, process or network calls; no writable globals but the arena's thread slots"
fi
exit $status
