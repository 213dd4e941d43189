#pragma once

// The emulator that runs the programs built for another machine (qemu-user),
// as the build names it in TAVRO_EMULATOR: its words as string literals, each
// followed by a comma; none when the programs run on this machine.
namespace Emulator {

inline constexpr const char* words[] = {TAVRO_EMULATOR nullptr};
inline constexpr bool present = words[0] != nullptr;

}  // namespace Emulator
