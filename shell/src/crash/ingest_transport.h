#pragma once
// Posts envelopes to the project's ingest address. The client starts before the application
// object and must outlive a broken one, so it uses cpp-httplib on the sender's thread rather than
// Qt's network stack.
#include "crash/envelope_sender.h"
#include "crash/project_key.h"

namespace vask::crash {

// `clientName` is this reporter's name and version, sent in the authentication header.
EnvelopeSender::Post makeIngestTransport(const ProjectKey& key, std::string clientName);

// What a response status means for the report.
EnvelopeSender::Outcome outcomeForStatus(int status);

}  // namespace vask::crash
