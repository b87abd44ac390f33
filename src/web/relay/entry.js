// The page's relay client: the NATS JavaScript client's WebSocket connection, bundled into
// relay.js at build time so that nothing is fetched from elsewhere at run time.
import { wsconnect } from '@nats-io/nats-core';

globalThis.kickNats = { wsconnect };
