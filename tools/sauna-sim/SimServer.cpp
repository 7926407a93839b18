/*
 * Serves Modbus TCP from a single poll loop over the listening socket and up to MAX_CLIENTS
 * connections. Each pass of Run advances the controller by the real time elapsed, sends answers
 * that have fallen due, drops closed clients, and polls. Serve reads one request, numbers it, and
 * applies the drop, silent and exception faults. BuildAnswer then has libmodbus write the reply
 * into a socket pair and reads the bytes back, so Serve can queue them with a due time, or as two
 * halves. One libmodbus context is shared, and its socket is repointed before every receive or
 * reply.
 */
#include "SimServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <modbus.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace {

// A connection beyond this count is accepted, logged and closed at once.
constexpr std::size_t MAX_CLIENTS = 16;
// poll never sleeps longer than this, so the controller is advanced about every 100 ms even when
// no requests arrive.
constexpr auto PHYSICS_STEP = std::chrono::milliseconds(100);
// Only these three function codes are answered from the map. Any other code gets an
// illegal-function exception.
constexpr int FC_READ_COILS = 0x01;
constexpr int FC_READ_HOLDING_REGISTERS = 0x03;
constexpr int FC_WRITE_SINGLE_REGISTER = 0x06;

std::string PeerName(int fd) {
  sockaddr_in addr{};
  socklen_t len = sizeof addr;
  if (getpeername(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) return "?";
  char text[INET_ADDRSTRLEN] = {};
  inet_ntop(AF_INET, &addr.sin_addr, text, sizeof text);
  return std::string(text) + ":" + std::to_string(ntohs(addr.sin_port));
}

// Never blocks: a client that does not read its answers fills its socket buffer, and is
// then closed rather than allowed to stall the server.
bool SendAll(int fd, const std::uint8_t* data, std::size_t size) {
  // Loops over partial sends and retries EINTR. On failure errno is left for SendDue, which uses
  // it to tell a full buffer from a dead peer. MSG_NOSIGNAL turns a vanished peer into EPIPE
  // instead of SIGPIPE.
  while (size > 0) {
    const ssize_t sent = send(fd, data, size, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) return false;
    data += sent;
    size -= static_cast<std::size_t>(sent);
  }
  return true;
}

}  // namespace

// The options are held by value. The controller is held by reference and must outlive the server.
TSimServer::TSimServer(const TSimOptions& options, TSimController& controller, TLogSink log)
    : FOptions(options), FController(controller), FLog(std::move(log)) {}

// Each handle is checked against its initial -1 or null, so this also runs correctly after a
// Listen that failed partway.
TSimServer::~TSimServer() {
  for (auto& client : FClients) {
    if (client.fd >= 0) close(client.fd);
  }
  if (FListenFd >= 0) close(FListenFd);
  for (int fd : FPair) {
    if (fd >= 0) close(fd);
  }
  if (FMapping) modbus_mapping_free(FMapping);
  if (FContext) modbus_free(FContext);
}

bool TSimServer::Listen(std::string& error) {
  FContext = modbus_new_tcp(FOptions.listenAddress.c_str(), FOptions.port);
  // The mapping is sized by the SimMap counts for coils and holding registers, with no discrete
  // inputs or input registers.
  FMapping = modbus_mapping_new(SimMap::COIL_COUNT, 0, SimMap::REG_COUNT, 0);
  if (!FContext || !FMapping) {
    error = std::string("cannot set up Modbus: ") + modbus_strerror(errno);
    return false;
  }
  // The server never waits for a response; this only bounds the pause libmodbus takes
  // before some of its exception replies.
  modbus_set_response_timeout(FContext, 0, 1000);
  // A request that starts arriving must be complete within this time, or its client is
  // closed: a stalled client cannot hold up the others for long.
  modbus_set_indication_timeout(FContext, 0, 500000);
  // This bounds the gap between successive bytes of one request.
  modbus_set_byte_timeout(FContext, 0, 500000);

  // FPair[1] is non-blocking so that BuildAnswer's drain loop ends with EAGAIN once the answer is
  // read, instead of blocking.
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, FPair) != 0 ||
      fcntl(FPair[1], F_SETFL, O_NONBLOCK) != 0) {
    error = std::string("cannot create the answer pipe: ") + std::strerror(errno);
    return false;
  }

  FListenFd = modbus_tcp_listen(FContext, 8);
  if (FListenFd < 0) {
    error = "cannot listen on " + FOptions.listenAddress + ":" + std::to_string(FOptions.port) +
            ": " + modbus_strerror(errno);
    return false;
  }
  // Keeps the listening socket out of any process started later.
  fcntl(FListenFd, F_SETFD, FD_CLOEXEC);
  sockaddr_in addr{};
  socklen_t len = sizeof addr;
  if (getsockname(FListenFd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    error = std::string("cannot read the listening port: ") + std::strerror(errno);
    return false;
  }
  // Read back from the socket, so --port 0 reports the port the system picked.
  FPort = ntohs(addr.sin_port);
  return true;
}

// The deadline is computed even when unlimited, but it is only compared when limited is true.
std::string TSimServer::Run(const volatile std::sig_atomic_t& stop) {
  const TClock::time_point start = TClock::now();
  const bool limited = FOptions.maxSeconds > 0;
  const TClock::time_point deadline =
      start + std::chrono::duration_cast<TClock::duration>(
                  std::chrono::duration<double>(limited ? FOptions.maxSeconds : 0));
  TClock::time_point lived = start;  // real time the controller has lived through

  std::vector<pollfd> fds;
  for (;;) {
    if (stop) return "signal";
    TClock::time_point now = TClock::now();
    if (limited && now >= deadline) return "max-seconds";

    // Elapsed time is truncated to milliseconds, and lived advances by only that amount, so the
    // remainder carries to the next pass. For example, 250.7 ms gives Advance(250 ms) and leaves
    // 0.7 ms pending.
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(now - lived);
    FController.Advance(elapsed);
    lived += elapsed;

    // Answers are sent before the erase, so clients closed by SendDue are removed in the same
    // pass.
    for (auto& client : FClients)
      SendDue(client, now);
    FClients.erase(
        std::remove_if(FClients.begin(), FClients.end(), [](const TClient& c) { return c.closed; }),
        FClients.end());

    // poll wakes at the earliest of the physics step, the deadline, and each client's first queued
    // answer. Example: a step 100 ms away and an answer due in 30 ms give a 30 ms timeout. ceil
    // prevents waking just before the due time, and a past due time gives 0.
    TClock::time_point wake = now + PHYSICS_STEP;
    if (limited) wake = std::min(wake, deadline);
    for (const auto& client : FClients) {
      if (!client.outputs.empty()) wake = std::min(wake, client.outputs.front().due);
    }
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(wake - now);
    const int timeout = static_cast<int>(std::max<long long>(0, wait.count()));

    fds.clear();
    fds.push_back({FListenFd, POLLIN, 0});
    for (const auto& client : FClients)
      fds.push_back({client.fd, POLLIN, 0});
    // Entry 0 is the listening socket, and entry i+1 belongs to FClients[i].
    const int ready = poll(fds.data(), fds.size(), timeout);
    if (ready < 0) {
      if (errno == EINTR) continue;
      return std::string("error: poll: ") + std::strerror(errno);
    }
    if (ready == 0) continue;

    // Clients accepted below are not in fds yet; serve only the ones polled.
    const std::size_t polled = fds.size() - 1;
    // Closed clients stay in FClients until the next pass, so the indices stay aligned. Accept
    // runs last because its push_back may reallocate FClients.
    for (std::size_t i = 0; i < polled; ++i) {
      if (fds[i + 1].revents != 0 && !FClients[i].closed) Serve(FClients[i]);
    }
    if (fds[0].revents & POLLIN) Accept();
  }
}

void TSimServer::Accept() {
  int listenFd = FListenFd;
  // A local copy of the listening descriptor is handed to the library.
  const int fd = modbus_tcp_accept(FContext, &listenFd);
  if (fd < 0) return;
  fcntl(fd, F_SETFD, FD_CLOEXEC);
  const std::string peer = PeerName(fd);
  if (FClients.size() >= MAX_CLIENTS) {
    Log("client " + peer + " refused: too many clients");
    close(fd);
    return;
  }
  const int one = 1;
  // Disables Nagle's algorithm so that small answers, and each split half, leave without being
  // held back for coalescing.
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  TClient client;
  client.fd = fd;
  client.peer = peer;
  FClients.push_back(std::move(client));
  Log("client " + peer + " connected");
}

void TSimServer::Serve(TClient& client) {
  std::uint8_t request[MODBUS_TCP_MAX_ADU_LENGTH];
  // Points the shared context at this client before reading exactly one request from it.
  modbus_set_socket(FContext, client.fd);
  const int length = modbus_receive(FContext, request);
  if (length < 0) {
    Close(client, errno == ETIMEDOUT ? "closed: incomplete request" : "closed");
    return;
  }
  // A zero length gets no answer and is not counted.
  if (length == 0) return;

  // One counter is shared by all connections. Drop is checked before silent, and silent before
  // exception. With --drop-every 3 and --silent-every 2, request 6 is dropped while requests 2 and
  // 4 go unanswered.
  const unsigned long long n = ++FRequests;
  const std::string number = std::to_string(n);
  const auto every = [n](int period) { return period > 0 && n % period == 0; };
  if (every(FOptions.dropEvery)) {
    Log("fault drop request " + number);
    Close(client, "dropped");
    return;
  }
  if (every(FOptions.silentEvery)) {
    Log("fault silent request " + number);
    return;
  }
  const bool exception = every(FOptions.exceptionEvery);
  if (exception) Log("fault exception request " + number);

  std::vector<std::uint8_t> answer;
  if (!BuildAnswer(request, length, exception, answer)) {
    Close(client, "closed: no answer could be built");
    return;
  }

  // An exception answer is also delayed and split. With --split, an 11-byte answer goes out as 5
  // bytes, then 6 bytes 150 ms later.
  const TClock::time_point due = TClock::now() + std::chrono::milliseconds(FOptions.delayMs);
  if (FOptions.split && answer.size() > 1) {
    const auto half = static_cast<std::ptrdiff_t>(answer.size() / 2);
    client.outputs.push_back({due, {answer.begin(), answer.begin() + half}});
    client.outputs.push_back(
        {due + std::chrono::milliseconds(SIM_SPLIT_GAP_MS), {answer.begin() + half, answer.end()}});
  } else {
    client.outputs.push_back({due, std::move(answer)});
  }
  if (FOptions.closeAfterReply) client.closeWhenSent = true;
  // Sends at once whatever is already due, such as an answer with zero delay.
  SendDue(client, TClock::now());
}

// Lets libmodbus answer the request into the socket pair and collects the bytes, so the
// answer can be held back or cut in two before it goes to the client.
bool TSimServer::BuildAnswer(const std::uint8_t* request, int length, bool exception,
                             std::vector<std::uint8_t>& answer) {
  // The function code is the first byte after the transport header.
  const int header = modbus_get_header_length(FContext);
  const int function = request[header];
  const bool served = function == FC_READ_COILS || function == FC_READ_HOLDING_REGISTERS ||
                      function == FC_WRITE_SINGLE_REGISTER;

  // The reply is written into the socket pair, not to the client. Serve repoints the socket before
  // the next receive.
  modbus_set_socket(FContext, FPair[0]);
  int rc;
  if (exception) {
    rc = modbus_reply_exception(FContext, request, MODBUS_EXCEPTION_GATEWAY_TARGET);
  } else if (!served) {
    rc = modbus_reply_exception(FContext, request, MODBUS_EXCEPTION_ILLEGAL_FUNCTION);
  } else {
    // The map is refreshed from the controller before every reply. Reads therefore see its current
    // state, and a write applied to the mapping is also passed to the controller, since the
    // mapping is overwritten next time.
    const auto& regs = FController.Registers();
    const auto& coils = FController.Coils();
    std::copy(regs.begin(), regs.end(), FMapping->tab_registers);
    std::copy(coils.begin(), coils.end(), FMapping->tab_bits);
    rc = modbus_reply(FContext, request, length, FMapping);
    if (rc > 0 && function == FC_WRITE_SINGLE_REGISTER) {
      // Address and value are big-endian pairs in the request. For example, bytes 0x00 0x05 give
      // address 5.
      const int address = (request[header + 1] << 8) | request[header + 2];
      const auto value =
          static_cast<std::uint16_t>((request[header + 3] << 8) | request[header + 4]);
      // An address outside the map got the library's exception reply and changes nothing.
      FController.WriteRegister(address, value);
    }
  }
  if (rc < 0) return false;

  std::uint8_t buffer[512];
  // Reads in 512-byte rounds until the non-blocking end has nothing left. Any other result also
  // ends the loop.
  for (;;) {
    const ssize_t got = recv(FPair[1], buffer, sizeof buffer, 0);
    if (got > 0) {
      answer.insert(answer.end(), buffer, buffer + got);
      continue;
    }
    if (got < 0 && errno == EINTR) continue;
    break;
  }
  // An empty answer makes Serve close the client.
  return !answer.empty();
}

// Sends queued answers in order and stops at the first one not yet due. A failed send closes the
// client and discards the rest. With closeWhenSent set, the connection closes only after the queue
// has emptied.
void TSimServer::SendDue(TClient& client, TClock::time_point now) {
  while (!client.closed && !client.outputs.empty() && client.outputs.front().due <= now) {
    const auto& bytes = client.outputs.front().bytes;
    if (!SendAll(client.fd, bytes.data(), bytes.size())) {
      const bool full = errno == EAGAIN || errno == EWOULDBLOCK;
      Close(client, full ? "closed: not reading its answers" : "closed");
      return;
    }
    client.outputs.pop_front();
  }
  if (!client.closed && client.closeWhenSent && client.outputs.empty())
    Close(client, "closed after the answer");
}

// Repeated calls do nothing. Pending answers are discarded, and Run removes the entry on its next
// pass.
void TSimServer::Close(TClient& client, const std::string& why) {
  if (client.closed) return;
  close(client.fd);
  client.fd = -1;
  client.closed = true;
  client.outputs.clear();
  Log("client " + client.peer + " " + why);
}

void TSimServer::Log(const std::string& line) const {
  // Without a sink, lines are discarded.
  if (FLog) FLog(line);
}
