// net.h -- the LAN link: a UDP socket on port 27500, the lobby state and the
// datagrams a client sends its peer.
#pragma once

//
// net_link.cpp
//
void net_init(int host, const char *peer);  // host 1: no peer address
void net_close(void);
void net_update(float dt);                  // the remote aircraft, once per playing frame
int  net_send_shot(const float muzzle[3], const float dir[3]); // the player's guns, per bullet
int  net_send_hit(void);                    // a bullet near the shown remote aircraft

extern int        net_on;                   // the link is open
extern float      rpT;                      // s the remote aircraft stays shown
