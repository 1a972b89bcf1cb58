#pragma once
// The network between the program and a test Firebird server: a relay on a port of its own
// that passes everything on until a test breaks it at the moment it needs, while the server
// runs on.  The program connects to Address() as to the server.
#include <QString>
#include <QtGlobal>
#include <memory>

class ServerLink {
public:
    explicit ServerLink(quint16 serverPort);
    ~ServerLink();
    ServerLink(const ServerLink&) = delete;
    ServerLink& operator=(const ServerLink&) = delete;

    QString Address() const;   // host/port for a Firebird client

    // The next request a client sends never reaches the server, and that client's connection
    // is cut at once: the server ends the attachment and what it had not committed.
    void LoseNextRequest();
    // The requests reach the server, its answers are lost until Cut().
    void LoseAnswers();
    // Cuts every connection the link carries now; new ones pass again.
    void Cut();

private:
    struct Relay;
    std::unique_ptr<Relay> relay_;
};
