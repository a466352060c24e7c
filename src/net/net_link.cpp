// net_link.cpp -- the LAN link. The socket work comes with the lobby; until then the
// link is closed and the remote aircraft never moves.
#include "net/net.h"

void net_init(int host, const char *peer) {}
void net_close(void) {}
void net_update(float dt) {}
