import { idForTag, userWithId } from './accounts.js';
import { LARGEST_REPLY, define, listOf, onCreate, refuse, tagOf, textOf, textsOf } from './api.js';
import { runDefinitions, sql, transaction } from './database.js';
import { groupNameFor } from './groups.js';
import { VESK_TEXTS } from './schema.js';
import { HANDED_OUT_LIFETIME, photoNamesIn } from './vesk_photos.js';

/** A fetch hands out no more than a phone takes; the rest waits. */
const LARGEST_FETCH = LARGEST_REPLY;
/** For the wrapper of a reply, and for what a row gains when it is stored: its id and time. */
const REPLY_SPARE = 1 << 10;
const ROW_SPARE = 1 << 10;
/** A body is 16 MiB at most, but a row may grow as it is written out again: 1e20 has 21 digits. */
const LARGEST_KEPT = (16 << 20) + (64 << 10);
/** What one sender may have waiting for one receiver, so that nobody can crowd out everybody else's rows. */
const WAITING_BYTES = 2 * LARGEST_KEPT;
const WAITING_ROWS = 100;
/** What may wait for one receiver from everybody: four full replies, or ten senders' full rooms. */
const WAITING_BYTES_IN_ALL = 4 * LARGEST_FETCH;
const WAITING_ROWS_IN_ALL = 10 * WAITING_ROWS;
/** What a fetch may name as filed: all that may wait, and as much again of rows gone meanwhile. */
const MOST_NAMED = 2 * WAITING_ROWS_IN_ALL;

/** The ids that an anonymous sender goes by. */
const ANONYMOUS_ID = 'B';
const ANONYMOUS_TAG = '2';
const GROUP_SEPARATOR = '###';

const isContactEvent = row => row.message === '#CR#' || row.message === '#CC#';
const isLiveRequest = row => row.tmhandled === '-' && !isContactEvent(row);
/** A group's veskmail, invitation or join, as the phones tell them from the rest. */
const isGroupEvent = row => ['TM', 'CR', 'CC'].includes(row.tmhandled);

/** Leaves only the title and the channel number, whatever else the sender's phone has put in. */
function makeAnonymous(row) {
  if (isContactEvent(row) || !['-', 'N'].includes(row.tmhandled)) {
    refuse('OPERATION_FORBIDDEN', 'Only a vesk or a veskmail can be anonymous.');
  }
  row.fromFbUser = ANONYMOUS_TAG;
  row.firstName = row.fullName = row.message;
  if (!/^\d{1,18}$/.test(row.fromUsername)) row.fromUsername = '0';
}

/** Whatever names the sender's phone put in, the receiver sees those of the sender's own row. */
function nameSender(row, sender) {
  row.fromUsername = textOf(sender.username);
  row.firstName = textOf(sender.uFirstName);
  row.fullName = textOf(sender.uFullName);
}

/** Only a member speaks in a group's name, and under the name that the group has. */
async function nameGroup(row, sender) {
  const separator = row.message.indexOf(GROUP_SEPARATOR);
  const id = separator < 0 ? row.message : row.message.slice(0, separator);
  const name = separator < 0 ? undefined : await groupNameFor(id, sender.objectId);
  if (name === undefined) refuse('OPERATION_FORBIDDEN', 'Only a member speaks for a group.');
  row.message = id + GROUP_SEPARATOR + name;
}

/**
 * The time that the sender gave, unless it is ahead of the server's. A phone takes it for the moment of the event,
 * so a time ahead would ring as a fresh request for as long as it lies. Phones round the clock to the nearest
 * second, which may be the next one.
 */
function timeOf(sent) {
  const now = Math.floor(Date.now() / 1000);
  return Number.isFinite(sent.time) && sent.time <= now + 1 ? sent.time : now;
}

/** The object id of the person whom a phone names by object id, by tag or by both. */
const personId = async (id, tag) => (await userWithId(id))?.objectId ?? (await idForTag(tag));

/**
 * Each sender has a room of their own with each receiver. When everybody's rooms together are full, the sender with
 * the most waiting loses their oldest row, so that however many others send all they may, a friend's row still
 * comes in. Only the database takes rows out as it stores one; this refuses what it would.
 */
async function requireRoom(receiver, sender, bytes) {
  const [own] = await sql`
    SELECT count(*)::int AS rows, coalesce(sum(bytes), 0)::float AS bytes FROM "RecentVesk"
    WHERE receiver = ${receiver} AND sender = ${sender}`;
  if (own.rows >= WAITING_ROWS || own.bytes + bytes > WAITING_BYTES) {
    refuse('OPERATION_FORBIDDEN', 'Too much from you is waiting for this receiver already.');
  }
  const [all] = await sql`
    SELECT count(*)::int AS rows, coalesce(sum(bytes), 0)::float AS bytes FROM "RecentVesk"
    WHERE receiver = ${receiver}`;
  const byRows = all.rows + 1 > WAITING_ROWS_IN_ALL;
  if (!byRows && all.bytes + bytes <= WAITING_BYTES_IN_ALL) return;
  const [heaviest] = await sql`
    SELECT sender, count(*)::int AS rows, sum(bytes)::float AS bytes FROM "RecentVesk" WHERE receiver = ${receiver}
    GROUP BY sender ORDER BY CASE WHEN ${byRows} THEN count(*) ELSE sum(bytes) END DESC LIMIT 1`;
  const heavier = byRows ? heaviest.rows > own.rows + 1 : heaviest.bytes > own.bytes + bytes;
  if (heaviest.sender === sender || !heavier) {
    refuse('OPERATION_FORBIDDEN', 'Too much is waiting for this receiver already.');
  }
}

/**
 * The room is checked before a row is stored, but rows sent at the same moment would all find it. So the database
 * counts again as it stores each, one at a time for a receiver, whichever process stores it, and makes the room.
 */
export const guardWaitingRows = () =>
  runDefinitions(`
    CREATE OR REPLACE FUNCTION room_for_recent_vesk() RETURNS trigger LANGUAGE plpgsql AS $$
    DECLARE
      size bigint := coalesce(NEW.bytes, 0);
      own record;
      total record;
      heaviest record;
      by_rows boolean;
    BEGIN
      PERFORM pg_advisory_xact_lock(hashtext(NEW.receiver));
      SELECT count(*) AS rows, coalesce(sum(bytes), 0) AS bytes INTO own FROM "RecentVesk"
      WHERE receiver = NEW.receiver AND sender = NEW.sender;
      IF own.rows >= ${WAITING_ROWS} OR own.bytes + size > ${WAITING_BYTES} THEN
        RAISE EXCEPTION 'Too much from one sender is waiting for this receiver already.';
      END IF;
      LOOP
        SELECT count(*) AS rows, coalesce(sum(bytes), 0) AS bytes INTO total FROM "RecentVesk"
        WHERE receiver = NEW.receiver;
        EXIT WHEN total.rows + 1 <= ${WAITING_ROWS_IN_ALL} AND total.bytes + size <= ${WAITING_BYTES_IN_ALL};
        by_rows := total.rows + 1 > ${WAITING_ROWS_IN_ALL};
        SELECT sender, count(*) AS rows, coalesce(sum(bytes), 0) AS bytes INTO heaviest FROM "RecentVesk"
        WHERE receiver = NEW.receiver GROUP BY sender
        ORDER BY CASE WHEN by_rows THEN count(*) ELSE coalesce(sum(bytes), 0) END DESC LIMIT 1;
        IF heaviest.sender = NEW.sender OR (by_rows AND heaviest.rows <= own.rows + 1)
           OR (NOT by_rows AND heaviest.bytes <= own.bytes + size) THEN
          RAISE EXCEPTION 'Too much is waiting for this receiver already.';
        END IF;
        DELETE FROM "RecentVesk" WHERE "objectId" = (
          SELECT "objectId" FROM "RecentVesk" WHERE receiver = NEW.receiver AND sender = heaviest.sender
          ORDER BY "createdAt", "objectId" LIMIT 1);
      END LOOP;
      RETURN NEW;
    END $$;
    CREATE OR REPLACE TRIGGER room_for_recent_vesk BEFORE INSERT ON "RecentVesk"
      FOR EACH ROW EXECUTE FUNCTION room_for_recent_vesk();`);

/** What a receiver gets of a stored row. Above all, that is not its `sender`. */
const delivered = row => ({
  objectId: row.objectId,
  createdAt: row.createdAt.toISOString(),
  ...textsOf(row, VESK_TEXTS),
  time: row.time,
  veskmail: row.veskmail,
});

onCreate('RecentVesk', async (caller, sent) => {
  const row = {
    ...textsOf(sent, VESK_TEXTS),
    time: timeOf(sent),
    veskmail: listOf(sent.veskmail),
    fromFbUser: tagOf(caller),
  };
  const anonymous = row.fromObjId === ANONYMOUS_ID;
  if (anonymous) {
    makeAnonymous(row);
  } else if (row.fromObjId !== caller.objectId) {
    refuse('OPERATION_FORBIDDEN', 'A row is written as oneself or anonymously.');
  } else {
    nameSender(row, caller);
    if (isGroupEvent(row)) await nameGroup(row, caller);
  }
  const receiver = await personId(row.userObjId, row.fbUser);
  if (!receiver) refuse('OBJECT_NOT_FOUND', 'There is no such receiver.');
  const length = Buffer.byteLength(JSON.stringify(row)) + ROW_SPARE;
  if (length > LARGEST_KEPT) refuse('OPERATION_FORBIDDEN', 'The row is too large.');
  // The names again, for the database to find the photos by, so they count as well.
  const photos = photoNamesIn(row.veskmail);
  const bytes = length + Buffer.byteLength(JSON.stringify(photos));
  await requireRoom(receiver, caller.objectId, bytes);
  return { ...row, receiver, sender: caller.objectId, anonymous, liveRequest: isLiveRequest(row), bytes, photos };
});

/**
 * Senders take turns, each with their oldest row still waiting, until the reply is full; a sender whose next row does
 * not fit waits for the next fetch with the rest of theirs. So a friend's row comes with the first fetch however much
 * others have left.
 */
function chooseRows(waiting) {
  const senders = new Map();
  for (const row of waiting) {
    if (!senders.has(row.sender)) senders.set(row.sender, []);
    senders.get(row.sender).push(row);
  }
  const chosen = [];
  let size = REPLY_SPARE;
  for (let anyTaken = true; anyTaken; ) {
    anyTaken = false;
    for (const rows of senders.values()) {
      if (!rows.length) continue;
      if (size + rows[0].bytes > LARGEST_FETCH) {
        rows.length = 0;
        continue;
      }
      size += rows[0].bytes;
      chosen.push(rows.shift());
      anyTaken = true;
    }
  }
  return chosen;
}

/**
 * Rows come in these sizes, the smaller first, so that on a slow link a friend's call or short veskmail does not wait
 * behind strangers' long ones; each size comes oldest first. A phone files them by `createdAt`.
 */
const sizeClassOf = row => (row.bytes <= 64 << 10 ? 0 : row.bytes <= 1 << 20 ? 1 : 2);

/**
 * A row waits until its receiver's phone names it in `filed`, so a reply that is lost on the way, cut short or never
 * written to the phone's documents loses nothing: its rows come again with the next fetch. A name of a row that is not
 * the caller's, or that has gone, does nothing. The photos of a filed veskmail wait a while longer for it to be played.
 * Those of a fetch at the same moment are locked until this one is done.
 */
define('getveskesio', (caller, { filed }) =>
  transaction(async run => {
    const names = Array.isArray(filed) ? filed.slice(0, MOST_NAMED).filter(name => typeof name === 'string') : [];
    if (names.length) {
      await run`
        UPDATE vesk_photos SET expires = greatest(expires, now() + ${HANDED_OUT_LIFETIME}::interval)
        WHERE waiting_row IN (
          SELECT "objectId" FROM "RecentVesk" WHERE receiver = ${caller.objectId} AND "objectId" = ANY(${names}))`;
      await run`DELETE FROM "RecentVesk" WHERE receiver = ${caller.objectId} AND "objectId" = ANY(${names})`;
    }
    const waiting = await run`
      SELECT "objectId", sender, coalesce(bytes, octet_length(veskmail::text) + ${ROW_SPARE})::float AS bytes
      FROM "RecentVesk" WHERE receiver = ${caller.objectId} ORDER BY "createdAt", "objectId" FOR UPDATE`;
    const taken = new Set(chooseRows(waiting));
    const inOrder = waiting.filter(row => taken.has(row)).sort((a, b) => sizeClassOf(a) - sizeClassOf(b));
    const order = new Map(inOrder.map((row, index) => [row.objectId, index]));
    const rows = await run`SELECT * FROM "RecentVesk" WHERE "objectId" = ANY(${[...order.keys()]})`;
    return rows.sort((a, b) => order.get(a.objectId) - order.get(b.objectId)).map(delivered);
  }),
);

/** Removes the requests that a partner made openly. Touching their anonymous ones would give them away. */
const removeRequestsFrom = (partner, caller) => sql`
  DELETE FROM "RecentVesk"
  WHERE receiver = ${caller.objectId} AND sender = ${partner} AND "liveRequest" AND NOT anonymous`;

// The caller has accepted a request.
define('deleterecentrt', async (caller, { fromObjId, fromFbUser, fromUsername }) => {
  const [id, tag] = [textOf(fromObjId), textOf(fromFbUser)];
  if (id === ANONYMOUS_ID || tag === ANONYMOUS_TAG) {
    // Such a row names nobody, but its private channel tells it from other secret callers' requests.
    await sql`
      DELETE FROM "RecentVesk"
      WHERE receiver = ${caller.objectId} AND "liveRequest" AND anonymous AND "fromUsername" = ${textOf(fromUsername)}`;
  } else {
    const partner = await personId(id, tag);
    if (partner) await removeRequestsFrom(partner, caller);
  }
  return 'OK';
});

// The partner turned live while the caller was recording, so neither has missed the other.
define('deleterecent', async (caller, { fromFbUser }) => {
  const partner = await idForTag(textOf(fromFbUser));
  if (partner) {
    await removeRequestsFrom(partner, caller);
    await sql`
      DELETE FROM "RecentVesk" WHERE receiver = ${partner} AND sender = ${caller.objectId} AND "liveRequest"`;
  }
  return 'OK';
});
