// net_link.cpp -- the LAN link. The socket work comes with the lobby; until then the
// link is closed, nothing is sent and the remote aircraft never moves.
#include "net/net.h"

int   net_on;
float rpT;

void net_init(int host, const char *peer) {}
void net_close(void) {}
void net_update(float dt) {}
int  net_send_shot(const float muzzle[3], const float dir[3]) { return 0; }
int  net_send_hit(void) { return 0; }
