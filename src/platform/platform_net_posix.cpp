// platform_net_posix.cpp -- UDP sockets for the LAN link on BSD sockets: one IPv4
// datagram socket, non-blocking, bound to a fixed port, broadcast allowed, sending
// and reading without waiting; the machine's name for a hosted room.
#include "platform/platform.h"
#include <arpa/inet.h>
#include <errno.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <string.h>
#include <sys/socket.h>
#include <unistd.h>

// BSD sockets need no library start-up
int  sys_net_start(void) { return 1; }
void sys_net_stop(void) {}

int sys_udp_open(void)
{
    int s = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    if (s >= 0) fcntl(s, F_SETFD, FD_CLOEXEC);
    return s < 0 ? -1 : s;
}

int sys_udp_nonblock(int s)
{
    int fl = fcntl(s, F_GETFL, 0);
    return fl >= 0 && fcntl(s, F_SETFL, fl | O_NONBLOCK) == 0;
}

// No SO_REUSEADDR: a second copy on the same machine must find the port taken.
int sys_udp_bind_any(int s, int port)
{
    struct sockaddr_in a;
    memset(&a, 0, sizeof a);
    a.sin_family = AF_INET;
    a.sin_port = htons((unsigned short)port);
    a.sin_addr.s_addr = htonl(INADDR_ANY);
    return bind(s, (struct sockaddr *)&a, sizeof a) == 0;
}

int sys_udp_broadcast(int s)
{
    int on = 1;
    return setsockopt(s, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) == 0;
}

// MSG_NOSIGNAL and MSG_DONTWAIT: a refused or full send comes back as -1 at once.
int sys_udp_send(int s, unsigned addr, int port, const void *buf, int len)
{
    struct sockaddr_in a;
    memset(&a, 0, sizeof a);
    a.sin_family = AF_INET;
    a.sin_port = htons((unsigned short)port);
    a.sin_addr.s_addr = htonl(addr);
    ssize_t n = sendto(s, buf, (size_t)len, MSG_DONTWAIT | MSG_NOSIGNAL, (struct sockaddr *)&a, sizeof a);
    return n < 0 ? -1 : (int)n;
}

// MSG_TRUNC: the datagram's real length comes back, so one longer than cap is told apart.
int sys_udp_recv(int s, void *buf, int cap, unsigned *addr, int *port)
{
    struct sockaddr_in a;
    socklen_t al = sizeof a;
    memset(&a, 0, sizeof a);
    ssize_t n = recvfrom(s, buf, (size_t)cap, MSG_DONTWAIT | MSG_TRUNC, (struct sockaddr *)&a, &al);
    if (n < 0) return -1;
    *addr = ntohl(a.sin_addr.s_addr);
    *port = ntohs(a.sin_port);
    return (int)n;
}

int sys_host_name(char *out, int cap)
{
    if (cap < 1 || gethostname(out, (size_t)cap) != 0) return 0;
    out[cap - 1] = 0;
    return 1;
}

void sys_udp_close(int s)
{
    if (s >= 0) close(s);
}

int sys_ipv4_parse(const char *text, unsigned *addr)
{
    struct in_addr a;
    if (!text || inet_pton(AF_INET, text, &a) != 1) return 0;
    *addr = ntohl(a.s_addr);
    return 1;
}

const char *sys_net_error(void) { return strerror(errno); }
