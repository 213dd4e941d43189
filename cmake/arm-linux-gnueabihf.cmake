# 32-bit ARM with hardware floating point (Debian's armhf), built on an x86-64
# Debian machine with the distribution's cross compiler and run by qemu-user.
# The libraries are the armhf packages of the same machine (multiarch), so the
# root of the target's files is the host's own "/".
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR arm)
set(CMAKE_LIBRARY_ARCHITECTURE arm-linux-gnueabihf)

set(CMAKE_CXX_COMPILER arm-linux-gnueabihf-g++)

# Programs that run during the build come from the host; everything linked or
# included comes from the target's directories only.
set(CMAKE_FIND_ROOT_PATH /)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config would otherwise describe the host's libraries.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/arm-linux-gnueabihf/pkgconfig:/usr/share/pkgconfig)
unset(ENV{PKG_CONFIG_PATH})

# There is no binfmt_misc on the build machines, so every ARM program is
# started through the emulator. `-L /` makes it load the armhf C library's own
# loader; the cross compiler's copy under /usr/arm-linux-gnueabihf paired with
# that library breaks every fork and thread.
find_program(TAVRO_ARM_EMULATOR qemu-arm REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${TAVRO_ARM_EMULATOR} -L /)
