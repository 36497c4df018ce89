#pragma once

// The busy cursor while a reply is awaited (a login's password check can take
// a second or two); the boxes that follow show the normal cursor. Connected
// to the connection's waiting signal by whoever builds the two.
void MostraCursorDeEspera(bool aguardando);

// The busy cursor over a long piece of work done in one go (writing a
// report of hundreds of pages): set, and the windows repainted where a
// dialog just closed, for as long as the object lives.
class CursorDeEspera
{
public:
    CursorDeEspera();
    ~CursorDeEspera();
    CursorDeEspera(const CursorDeEspera&) = delete;
    CursorDeEspera& operator=(const CursorDeEspera&) = delete;
};
