// The UDP port on Windows: Winsock sockets reported by WSAAsyncSelect to a message-only window of
// their own, so the thread's message loop delivers their datagrams. Windows sends a broadcast out
// of one interface only unless the socket is bound to that interface's address, so each
// interface gets a socket of its own, kept while the interface is there: answers to what it sent
// come back to it.
#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>

#include <map>

#include "udp_port.h"

namespace platform {
namespace {

constexpr wchar_t kWindowClass[] = L"ScoreboardUdpPort";
constexpr UINT kSocketMessage = WM_APP + 1;
constexpr std::size_t kReceiveBytes = 2048;  // more than any datagram worth reading

sockaddr_in SocketAddress(std::uint32_t address, std::uint16_t port) {
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_addr.s_addr = address;
  to.sin_port = htons(port);
  return to;
}

// A socket bound to `address`:`port`, able to broadcast; INVALID_SOCKET when it cannot be.
SOCKET BoundSocket(std::uint32_t address, std::uint16_t port) {
  SOCKET socket = ::socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
  if (socket == INVALID_SOCKET) return socket;
  const BOOL on = TRUE;
  // Every screen of one computer, and a server beside them, listen on the same port.
  setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const char*>(&on), sizeof on);
  setsockopt(socket, SOL_SOCKET, SO_BROADCAST, reinterpret_cast<const char*>(&on), sizeof on);
  const sockaddr_in local = SocketAddress(address, port);
  if (bind(socket, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
    closesocket(socket);
    return INVALID_SOCKET;
  }
  return socket;
}

class Win32UdpPort final : public UdpPort {
 public:
  Win32UdpPort(SOCKET socket, Receiver receiver) : socket_(socket), receiver_(std::move(receiver)) {
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof window_class;
    window_class.lpfnWndProc = &WindowProc;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.lpszClassName = kWindowClass;
    RegisterClassExW(&window_class);  // fails harmlessly once the class is there
    window_ = CreateWindowExW(0, kWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    WSAAsyncSelect(socket_, window_, kSocketMessage, FD_READ);
    sockaddr_in bound{};
    int bound_size = sizeof bound;
    getsockname(socket_, reinterpret_cast<sockaddr*>(&bound), &bound_size);
    port_ = ntohs(bound.sin_port);
  }

  ~Win32UdpPort() override {
    for (const auto& [address, socket] : interface_sockets_) closesocket(socket);
    closesocket(socket_);
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
  }

  std::uint16_t LocalPort() const override { return port_; }

  void Broadcast(std::string_view bytes, std::uint16_t port) override {
    std::map<std::uint32_t, SOCKET> kept;
    for (const Ipv4Interface& interface : UpIpv4Interfaces()) {
      SOCKET socket = INVALID_SOCKET;
      if (const auto found = interface_sockets_.find(interface.address); found != interface_sockets_.end()) {
        socket = found->second;
        interface_sockets_.erase(found);
      } else {
        socket = BoundSocket(interface.address, 0);
        if (socket == INVALID_SOCKET) continue;
        WSAAsyncSelect(socket, window_, kSocketMessage, FD_READ);
      }
      kept.emplace(interface.address, socket);
      const sockaddr_in to = SocketAddress(interface.broadcast, port);
      sendto(socket, bytes.data(), static_cast<int>(bytes.size()), 0, reinterpret_cast<const sockaddr*>(&to),
             sizeof to);
    }
    // The sockets of interfaces that are gone.
    for (const auto& [address, socket] : interface_sockets_) closesocket(socket);
    interface_sockets_ = std::move(kept);
  }

  void SendTo(std::string_view bytes, std::uint32_t address, std::uint16_t port) override {
    const sockaddr_in to = SocketAddress(address, port);
    sendto(socket_, bytes.data(), static_cast<int>(bytes.size()), 0, reinterpret_cast<const sockaddr*>(&to),
           sizeof to);
  }

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    auto* self = reinterpret_cast<Win32UdpPort*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message != kSocketMessage || self == nullptr) return DefWindowProcW(window, message, wparam, lparam);
    if (WSAGETSELECTEVENT(lparam) == FD_READ) self->ReceiveOne(static_cast<SOCKET>(wparam));
    return 0;
  }

  // One datagram at a time: the receiver may close this port, and Winsock reports the socket
  // again for as long as datagrams wait.
  void ReceiveOne(SOCKET socket) {
    char buffer[kReceiveBytes];
    sockaddr_in from{};
    int from_size = sizeof from;
    const int size =
        recvfrom(socket, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &from_size);
    // A datagram longer than the buffer comes cut short, with WSAEMSGSIZE; no format reads it.
    if (size < 0) return;
    receiver_({std::string(buffer, static_cast<std::size_t>(size)), from.sin_addr.s_addr, ntohs(from.sin_port)});
  }

  SOCKET socket_;
  std::uint16_t port_ = 0;
  Receiver receiver_;
  HWND window_ = nullptr;
  std::map<std::uint32_t, SOCKET> interface_sockets_;  // by the interface's address
};

}  // namespace

std::vector<Ipv4Interface> UpIpv4Interfaces() {
  std::vector<Ipv4Interface> interfaces;
  SOCKET socket = ::socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
  if (socket == INVALID_SOCKET) return interfaces;
  INTERFACE_INFO list[64];
  DWORD returned = 0;
  if (WSAIoctl(socket, SIO_GET_INTERFACE_LIST, nullptr, 0, list, sizeof list, &returned, nullptr, nullptr) == 0) {
    for (DWORD i = 0; i < returned / sizeof list[0]; ++i) {
      const INTERFACE_INFO& entry = list[i];
      if ((entry.iiFlags & IFF_UP) == 0) continue;
      if ((entry.iiFlags & (IFF_BROADCAST | IFF_LOOPBACK)) == 0) continue;
      const std::uint32_t address = entry.iiAddress.AddressIn.sin_addr.s_addr;
      const std::uint32_t mask = entry.iiNetmask.AddressIn.sin_addr.s_addr;
      // Windows gives 255.255.255.255 as every interface's broadcast address; the net's own
      // last address is the one that reaches the screens behind that interface.
      interfaces.push_back({address, address | ~mask});
    }
  }
  closesocket(socket);
  return interfaces;
}

std::unique_ptr<UdpPort> OpenUdpPort(std::uint16_t port, UdpPort::Receiver receiver) {
  const SOCKET socket = BoundSocket(htonl(INADDR_ANY), port);
  if (socket == INVALID_SOCKET) return nullptr;
  return std::make_unique<Win32UdpPort>(socket, std::move(receiver));
}

}  // namespace platform
