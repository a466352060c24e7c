// platform_net_win32.cpp -- UDP sockets for the LAN link on Winsock 2.2: one IPv4
// datagram socket, non-blocking, bound to a fixed port, broadcast allowed, sending and
// reading without waiting; the machine's name for a hosted room.
// A socket handle is kept as the int of platform.h (Winsock's handles are small).
#include "platform/platform.h"
#include <winsock2.h>
#include <ws2tcpip.h>
#include <stdio.h>
#include <string.h>

static int wsaUp;

// Winsock's control that stops a port-unreachable answer to one of our sends from
// failing the socket's next read (not in MinGW's headers)
static const DWORD UDP_CONNRESET = _WSAIOW(IOC_VENDOR, 12);

int sys_net_start(void)
{
    if (wsaUp) return 1;
    WSADATA d;
    if (WSAStartup(MAKEWORD(2, 2), &d) != 0) return 0;
    wsaUp = 1;
    return 1;
}

void sys_net_stop(void)
{
    if (wsaUp) WSACleanup();
    wsaUp = 0;
}

int sys_udp_open(void)
{
    SOCKET s = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    if (s == INVALID_SOCKET) return -1;
    if (s > 0x7FFFFFFF) { closesocket(s); return -1; }
    SetHandleInformation((HANDLE)s, HANDLE_FLAG_INHERIT, 0);
    BOOL off = FALSE;
    DWORD got = 0;
    WSAIoctl(s, UDP_CONNRESET, &off, sizeof off, NULL, 0, &got, NULL, NULL);
    return (int)s;
}

int sys_udp_nonblock(int s)
{
    u_long on = 1;
    return ioctlsocket((SOCKET)s, FIONBIO, &on) == 0;
}

// SO_EXCLUSIVEADDRUSE: a second copy on the same machine must find the port taken.
int sys_udp_bind_any(int s, int port)
{
    BOOL on = TRUE;
    setsockopt((SOCKET)s, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, (const char *)&on, sizeof on);
    struct sockaddr_in a;
    memset(&a, 0, sizeof a);
    a.sin_family = AF_INET;
    a.sin_port = htons((unsigned short)port);
    a.sin_addr.s_addr = htonl(INADDR_ANY);
    return bind((SOCKET)s, (struct sockaddr *)&a, sizeof a) == 0;
}

int sys_udp_broadcast(int s)
{
    BOOL on = TRUE;
    return setsockopt((SOCKET)s, SOL_SOCKET, SO_BROADCAST, (const char *)&on, sizeof on) == 0;
}

// The socket is non-blocking: a refused or full send comes back as -1 at once.
int sys_udp_send(int s, unsigned addr, int port, const void *buf, int len)
{
    struct sockaddr_in a;
    memset(&a, 0, sizeof a);
    a.sin_family = AF_INET;
    a.sin_port = htons((unsigned short)port);
    a.sin_addr.s_addr = htonl(addr);
    int n = sendto((SOCKET)s, (const char *)buf, len, 0, (struct sockaddr *)&a, sizeof a);
    return n == SOCKET_ERROR ? -1 : n;
}

// One waiting datagram, never waiting (the socket is non-blocking): its length, or more
// than cap when Winsock had to cut it (it does not say by how much); -1 when none waits.
int sys_udp_recv(int s, void *buf, int cap, unsigned *addr, int *port)
{
    struct sockaddr_in a;
    int al = sizeof a;
    memset(&a, 0, sizeof a);
    int n = recvfrom((SOCKET)s, (char *)buf, cap, 0, (struct sockaddr *)&a, &al);
    if (n == SOCKET_ERROR) {
        if (WSAGetLastError() != WSAEMSGSIZE) return -1;
        n = cap + 1;
    }
    *addr = ntohl(a.sin_addr.s_addr);
    *port = ntohs(a.sin_port);
    return n;
}

int sys_host_name(char *out, int cap)
{
    if (cap < 1 || gethostname(out, cap) != 0) return 0;
    out[cap - 1] = 0;
    return 1;
}

void sys_udp_close(int s)
{
    if (s >= 0) closesocket((SOCKET)s);
}

int sys_ipv4_parse(const char *text, unsigned *addr)
{
    struct in_addr a;
    if (!text || inet_pton(AF_INET, text, &a) != 1) return 0;
    *addr = ntohl(a.s_addr);
    return 1;
}

const char *sys_net_error(void)
{
    static char text[160];
    int e = WSAGetLastError();
    char msg[128] = "";
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, NULL, (DWORD)e, 0, msg, sizeof msg, NULL);
    size_t n = strlen(msg);
    while (n > 0 && (msg[n - 1] == '\n' || msg[n - 1] == '\r' || msg[n - 1] == ' ')) msg[--n] = 0;
    snprintf(text, sizeof text, "%s (Winsock error %d)", n ? msg : "socket error", e);
    return text;
}
