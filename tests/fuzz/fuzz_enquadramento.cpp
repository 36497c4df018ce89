/*
 * Hands each libFuzzer input, unchanged, to the shared framing target.
 */
#include "tests/fuzz/AlvosFuzz.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho)
{
    AlvosFuzz::enquadramento(QByteArrayView(dados, static_cast<qsizetype>(tamanho)));
    return 0;
}
