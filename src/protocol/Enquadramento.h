#pragma once

#include <QByteArrayView>
#include <QList>

// How every code travels. A message is "code|fields" with no length and no
// terminator, so the number of fields of each code is what tells where a
// message ends: the client's reply check, the server's request framing and
// the test and benchmark peers all read it here.
namespace Enquadramento
{

struct Forma {
    qint32 codigo;
    // Pipe fields after "code|"; 0: the code travels bare.
    int campos;
    // Records of `campos` fields joined by "@@@" (an empty payload is none).
    bool colecao;
    // For a request: the replies that carry its answer; only those are
    // read with their own shape (any other code counts as complete at once).
    QList<qint32> respostas;

    bool nua() const { return campos == 0; }
};

// The shape of a code; nullptr when the protocol has no such code.
const Forma* forma(qint32 codigo);

// Fields of a request the server carries out; -1 for any other code.
int camposDaRequisicao(qint32 codigo);

// The length of the first whole reply at the front of `bytes`, or 0 while it
// is not all there. For a peer that knows how every record ends (the
// department name, its last field, which cannot hold a "|").
qsizetype tamanhoDaPrimeiraResposta(QByteArrayView bytes, QByteArrayView fimDoRegistro);

} // namespace Enquadramento
