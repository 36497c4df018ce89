#pragma once

#include <QString>
#include <QStringView>

// The command and reply codes of the treasury protocol.
namespace Codigo
{
enum : qint32 {
    Falha = 0,
    KeepAlive = 1,
    Saudacao = 2,
    Login = 3,
    LoginAceito = 4,
    LoginNegado = 5,
    Salvar = 6,
    Salvo = 7,
    SalvarComNumero = 8,
    SalvoComNumero = 9,
    Excluir = 10,
    Excluido = 11,
    Buscar = 12,
    Encontrados = 13,
    NadaEncontrado = 14,
};
}

// The code in front of a reply: the text before the first "|", or the whole
// reply when it has none. Throws ErroAplicacao when it is not a number.
qint32 ObtemCodigoResposta(QStringView resposta);

// A bare code as text (the keep-alive message).
QString ComandoParaTexto(qint32 comando);
