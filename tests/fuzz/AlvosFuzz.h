#pragma once

#include <QByteArrayView>

// What each fuzz target does with one input. Kept apart from libFuzzer so
// the regression test replays the inputs that once failed.
namespace AlvosFuzz
{

// The server's framing of a byte stream cut in pieces, and the reading of
// every request it yields.
void enquadramento(QByteArrayView dados);
// Every record reader of the client (first byte chooses which).
void registros(QByteArrayView dados);
// The client's test of a whole reply, byte by byte, and the reading of
// what it takes as whole (first byte chooses the command sent).
void remontagem(QByteArrayView dados);

} // namespace AlvosFuzz
