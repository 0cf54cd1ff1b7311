// links: lanyu_shell
// Any scanned text as a contact card, both forms (vCard, MECARD): reading gives a card of
// named fields or an empty one, never a crash or a hang; an address comes out without empty
// pieces and reads the same again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "classes/shell/qr/ResolveVcard.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    (void)ResolveVcard::mecardTurnToMutableArray(text);
    (void)ResolveVcard::vcardTurnToMutableArray(text);
    const std::string address = ResolveVcard::getRejectAdr(text);
    if (address.find(";;") != std::string::npos || address.starts_with(';') || address.ends_with(';'))
        __builtin_trap();
    if (ResolveVcard::getRejectAdr(address) != address) __builtin_trap();
    return 0;
}
