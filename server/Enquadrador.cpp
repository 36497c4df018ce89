#include "server/Enquadrador.h"

#include "protocol/Enquadramento.h"
#include "protocol/modCommands.h"

namespace
{

bool digito(char c)
{
    return c >= '0' && c <= '9';
}

qsizetype digitosNoInicio(QByteArrayView bytes)
{
    qsizetype n = 0;
    while (n < bytes.size() && digito(bytes[n]))
        ++n;
    return n;
}

} // namespace

int Enquadrador::campos(qint32 codigo)
{
    return Enquadramento::camposDaRequisicao(codigo);
}

qint32 Enquadrador::codigoDoToken(QByteArrayView token)
{
    if (token.isEmpty() || digitosNoInicio(token) != token.size())
        return -1;
    // Leading "1"s are keep-alives; what is left must be a request code.
    for (qsizetype inicio = 0; inicio < token.size(); ++inicio) {
        const QByteArrayView resto = token.sliced(inicio);
        if (resto[0] != '0' && resto.size() <= 9) {
            const qint32 codigo = resto.toInt();
            if (campos(codigo) > 0)
                return codigo;
        }
        if (token[inicio] != '1')
            return -1;
    }
    return -1;
}

bool Enquadrador::podeIniciarMensagem(QByteArrayView bytes)
{
    const qsizetype n = digitosNoInicio(bytes);
    if (n == 0)
        return false;
    const QByteArrayView token = bytes.first(n);
    if (n < bytes.size())
        return bytes[n] == '|' && codigoDoToken(token) > 0;
    // Only digits so far: keep-alives, possibly the start of a code.
    qsizetype uns = 0;
    while (uns < n && token[uns] == '1')
        ++uns;
    return uns == n || codigoDoToken(token) > 0;
}

Enquadrador::Fim Enquadrador::fimDaCauda(QByteArrayView cauda, QByteArrayView esperado, bool silencio,
                                         qsizetype* tamanho) const
{
    if (cauda.isEmpty()) {
        *tamanho = 0;
        return Fim::Pronto;
    }
    if (!esperado.isEmpty() && cauda.startsWith(esperado)) {
        const QByteArrayView resto = cauda.sliced(esperado.size());
        if (resto.isEmpty() || podeIniciarMensagem(resto)) {
            *tamanho = esperado.size();
            return Fim::Pronto;
        }
    }
    const qsizetype barra = cauda.indexOf('|');
    if (barra >= 0) {
        // The next request is glued on: its code is the digits right before
        // the first "|"; the longest run that names a request wins.
        qsizetype inicio = barra;
        while (inicio > 0 && digito(cauda[inicio - 1]))
            --inicio;
        for (; inicio < barra; ++inicio) {
            if (codigoDoToken(cauda.sliced(inicio, barra - inicio)) > 0 && inicio <= nomeMaximo) {
                *tamanho = inicio;
                return Fim::Pronto;
            }
        }
        return Fim::Invalido; // a field too many
    }
    if (cauda.size() > nomeMaximo)
        return Fim::Invalido;
    if (!silencio)
        return Fim::Espera;
    *tamanho = cauda.size();
    return Fim::Pronto;
}

Quadro Enquadrador::proximo(QByteArray& buffer, bool silencio)
{
    Quadro q;
    // Bytes of a department name that arrive after their request was taken
    // with an empty name: the expected name's bytes, or any that cannot
    // start a request, are dropped; a digit ends the name.
    while (m_tardia && !buffer.isEmpty()) {
        if (!m_caudaTardia.isEmpty() && buffer[0] == m_caudaTardia[0]) {
            m_caudaTardia.remove(0, 1);
        } else if (!digito(buffer[0]) && buffer[0] != '|' && m_tardios < nomeMaximo) {
            m_caudaTardia.clear();
        } else {
            m_tardia = false;
            break;
        }
        buffer.remove(0, 1);
        ++m_tardios;
    }
    if (buffer.isEmpty())
        return q;

    if (buffer[0] == '1') {
        // A lone "1" may be a keep-alive or the start of 10 or 12; it needs
        // no reply either way, so it waits for whatever comes next.
        if (buffer.size() == 1)
            return q;
        // "1" then "0" or "2" is code 10 or 12; "1" then another digit that
        // starts a request, or then anything but a digit or "|", is a
        // keep-alive glued to what follows.
        const char seguinte = buffer[1];
        const bool keepAlive = seguinte == '1' || seguinte == '3' || seguinte == '6' || seguinte == '8' ||
                               (!digito(seguinte) && seguinte != '|');
        if (keepAlive) {
            buffer.remove(0, 1);
            q.tipo = Quadro::Tipo::KeepAlive;
            return q;
        }
    }

    if (!digito(buffer[0])) {
        q.tipo = Quadro::Tipo::Lixo;
        return q;
    }
    const qsizetype nDigitos = digitosNoInicio(buffer);
    if (nDigitos > 9) {
        buffer.clear();
        q.tipo = Quadro::Tipo::Invalido;
        return q;
    }
    if (nDigitos == buffer.size())
        return q; // the code is not finished yet
    if (buffer[nDigitos] != '|') {
        buffer.clear();
        q.tipo = Quadro::Tipo::Invalido;
        return q;
    }
    q.codigo = QByteArrayView(buffer).first(nDigitos).toInt();
    const int nCampos = campos(q.codigo);
    if (nCampos < 0) {
        buffer.clear();
        q.tipo = Quadro::Tipo::Invalido;
        return q;
    }

    const qsizetype inicioConteudo = nDigitos + 1;
    qsizetype pos = inicioConteudo;
    for (int separadores = 0; separadores < nCampos - 1; ++separadores) {
        const qsizetype barra = buffer.indexOf('|', pos);
        if (barra < 0) {
            if (buffer.size() > m_tamanhoMaximo) {
                buffer.clear();
                q.tipo = Quadro::Tipo::Excesso;
            }
            return q;
        }
        pos = barra + 1;
    }

    const QByteArray esperado = q.codigo == Codigo::Login ? QByteArray() : m_departamento;
    qsizetype tamanhoCauda = 0;
    switch (fimDaCauda(QByteArrayView(buffer).sliced(pos), esperado, silencio, &tamanhoCauda)) {
    case Fim::Espera:
        q.tipo = Quadro::Tipo::AguardaSilencio;
        return q;
    case Fim::Invalido:
        buffer.clear();
        q.tipo = Quadro::Tipo::Invalido;
        return q;
    case Fim::Pronto:
        break;
    }
    const qsizetype fim = pos + tamanhoCauda;
    if (fim > m_tamanhoMaximo) {
        buffer.clear();
        q.tipo = Quadro::Tipo::Excesso;
        return q;
    }
    q.tipo = Quadro::Tipo::Requisicao;
    q.conteudo = buffer.mid(inicioConteudo, fim - inicioConteudo);
    const QByteArrayView cauda = QByteArrayView(q.conteudo).last(tamanhoCauda);
    // Taken at a quiet time with an empty name, or with the first part of
    // the expected one, and nothing after it: if the rest was only late
    // (a segment sent again on a poor line), its bytes are the next to arrive.
    const bool nomeCortado = tamanhoCauda > 0 && tamanhoCauda < esperado.size() && esperado.startsWith(cauda);
    buffer.remove(0, fim);
    m_tardia = (tamanhoCauda == 0 || nomeCortado) && buffer.isEmpty();
    m_tardios = 0;
    const QByteArrayView resto = m_tardia ? QByteArrayView(esperado).sliced(tamanhoCauda) : QByteArrayView();
    m_caudaTardia = !resto.isEmpty() && !digito(resto[0]) ? resto.toByteArray() : QByteArray();
    return q;
}
