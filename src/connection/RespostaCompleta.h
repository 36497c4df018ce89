#pragma once

#include <QByteArrayView>

// Whether the bytes gathered so far read as the complete reply to the
// command sent (-1: the greeting awaited after a connect).
//
// Best-effort by nature: a message has no length and no terminator, so a
// reply cut inside its last field has as many fields as a complete one and
// cannot be told from it. The wait therefore also asks for a short quiet
// time after the last byte (the settle window) before it takes a reply that
// reads as complete; a reply of the right shape whose last field is still
// on its way after that pause is taken cut.
//
// The shape expected is the framing table's (protocol/Enquadramento.h) for
// the replies that answer the request sent: login (3) answered 4 needs the
// user's fields, save (6/8) answered 7/9 the entry's, search (12) answered 13
// a collection whose last record has all its fields and that does not end
// inside a "@@@"; every other code reads as complete once it has arrived.
// Works on the raw Windows-1252 bytes ("|" and "@" are single bytes).
bool RespostaCompleta(QByteArrayView bytes, qint32 comandoEnviado);
