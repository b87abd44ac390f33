#pragma once
// Message bodies are written and read with the engine's little-endian helpers.
#include "platform/core/bytes.h"

namespace kick::net {
using kick::Bytes;
using kick::ByteView;
using kick::Reader;
using kick::Writer;
}  // namespace kick::net
