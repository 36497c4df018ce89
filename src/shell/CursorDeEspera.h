#pragma once

// The busy cursor while a reply is awaited (a login's password check can take
// a second or two); the boxes that follow show the normal cursor. Connected
// to the connection's waiting signal by whoever builds the two.
void MostraCursorDeEspera(bool aguardando);
