import { LONGEST_TEXT, userWithId } from './accounts.js';
import { LARGEST_REPLY, define, listOf, onCreate, refuse, tagOf, textOf } from './api.js';
import { sql, transaction } from './database.js';

/**
 * Members and invitees together: far more than any real group has, and few enough that a change, which writes
 * the group's people anew, takes a moment.
 */
const MOST_PEOPLE = 1000;

const holds = (people, uid) => people.some(person => person.uid === uid);
const without = (people, uid) => people.filter(person => person.uid !== uid);

/** A phone may know a newer name than the user's row has, but the ids are never the phone's to say. */
const memberFor = (user, name) => ({
  uid: user.objectId,
  fbid: tagOf(user),
  name: textOf(name) || textOf(user.uFullName),
  ltype: user.uLType,
});

/** A text that a group keeps, which may be no longer than a profile's. */
function keptText(sent, name) {
  const text = textOf(sent?.[name]);
  if (Buffer.byteLength(text) > LONGEST_TEXT) refuse('INCORRECT_TYPE', `Invalid value for ${name}.`);
  return text;
}

/** A stored group as phones get it. */
const shown = ({ createdAt, updatedAt, _rperm, _wperm, ...group }) => ({
  ...group,
  createdAt: createdAt.toISOString(),
});

/** Only people who exist are invited: a made-up id would only make the group longer to read. */
async function invite(group, people, run) {
  if (listOf(people).length > MOST_PEOPLE) refuse('SCRIPT_FAILED', 'Too many at once.');
  for (const person of listOf(people)) {
    const uid = textOf(person?.uid);
    if (!uid || holds(group.gUsers, uid) || holds(group.gReqUsers, uid)) continue;
    // Before the look-up, so that a full group costs no more.
    if (group.gUsers.length + group.gReqUsers.length >= MOST_PEOPLE) refuse('SCRIPT_FAILED', 'The group is full.');
    const name = keptText(person, 'name');
    const user = await userWithId(uid, run);
    if (user) group.gReqUsers.push(memberFor(user, name));
  }
}

/**
 * Whether the user is a member of the group (true), invited to it (false) or neither (undefined), as the table of
 * people that the database keeps from the group's lists tells without reading the group.
 */
async function standingIn(id, uid, run = sql) {
  const [person] = await run`SELECT member FROM group_people WHERE group_id = ${textOf(id)} AND uid = ${uid}`;
  return person?.member;
}

/** Lets `edit(group, run)` change the people of a group, which may not exist, while nobody else can. */
const change = (id, edit) =>
  transaction(async run => {
    const [group] = await run`SELECT * FROM "Zezavezod" WHERE "objectId" = ${textOf(id)} FOR UPDATE`;
    const result = await edit(group, run);
    if (!group) return result;
    if (group.gUsers.length + group.gReqUsers.length === 0) {
      await run`DELETE FROM "Zezavezod" WHERE "objectId" = ${group.objectId}`;
    } else {
      await run`
        UPDATE "Zezavezod" SET "updatedAt" = now(),
          "gUsers" = ${JSON.stringify(group.gUsers)}, "gReqUsers" = ${JSON.stringify(group.gReqUsers)}
        WHERE "objectId" = ${group.objectId}`;
    }
    return result;
  });

onCreate('Zezavezod', async (owner, sent) => {
  if (sent.oObjId !== owner.objectId) refuse('OPERATION_FORBIDDEN', 'A group is created by its owner.');
  const members = listOf(sent.gUsers);
  if (members.some(member => member?.uid !== owner.objectId)) {
    refuse('OPERATION_FORBIDDEN', 'Others join by invitation.');
  }
  const group = {
    ...Object.fromEntries(['gName', 'oFirstName', 'oLastName'].map(name => [name, keptText(sent, name)])),
    oObjId: owner.objectId,
    oFbId: tagOf(owner),
    oLType: owner.uLType,
    gLType: 'G',
    gUsers: [memberFor(owner, keptText(members.at(-1), 'name'))],
    gReqUsers: [],
  };
  await invite(group, sent.gReqUsers, sql);
  return group;
});

/** The name of the group, when it exists and the user is one of its members. */
export async function groupNameFor(id, uid) {
  const [group] = await sql`
    SELECT "gName" FROM group_people JOIN "Zezavezod" ON "objectId" = group_id
    WHERE group_id = ${id} AND uid = ${uid} AND member`;
  return group ? textOf(group.gName) : undefined;
}

/**
 * A group is read only for its members, and they get their groups in the order asked, as many as fit into what a
 * phone takes in one reply. A group is as long as its lists and at most a few KiB of texts and names.
 */
define('getgroups', async (caller, { uGroups }) => {
  const ids = listOf(uGroups).map(textOf);
  const groups = await sql`
    SELECT * FROM (
      SELECT "Zezavezod".*, sum(octet_length("gUsers"::text) + octet_length("gReqUsers"::text) + 4096)
        OVER (ORDER BY array_position(${ids}, group_id)) AS reach
      FROM group_people JOIN "Zezavezod" ON "objectId" = group_id
      WHERE group_id = ANY(${ids}) AND uid = ${caller.objectId} AND member) AS asked
    WHERE reach <= ${LARGEST_REPLY}
    ORDER BY reach`;
  return groups.map(({ reach, ...group }) => shown(group));
});

function join(group, caller, name) {
  const uid = caller.objectId;
  if (!group || !holds(group.gUsers, uid)) {
    if (!group || !holds(group.gReqUsers, uid)) refuse('SCRIPT_FAILED', 'You are not invited.');
    group.gReqUsers = without(group.gReqUsers, uid);
    group.gUsers.push(memberFor(caller, name));
  }
  return [shown(group)];
}

/** Also turns down an invitation. */
function leave(group, caller) {
  if (group) {
    group.gUsers = without(group.gUsers, caller.objectId);
    group.gReqUsers = without(group.gReqUsers, caller.objectId);
  }
  return [];
}

// Somebody who is neither invited nor a member is answered without reading the group.
define('changegroup', async (caller, parameters) => {
  const { uGrId, action } = parameters;
  if (action !== 'ADD' && action !== 'DEL') refuse('SCRIPT_FAILED', 'Unknown action.');
  const standing = await standingIn(uGrId, caller.objectId);
  if (action === 'DEL') return standing === undefined ? [] : change(uGrId, group => leave(group, caller));
  if (standing === undefined) refuse('SCRIPT_FAILED', 'You are not invited.');
  const name = keptText(parameters, 'uName');
  return change(uGrId, group => join(group, caller, name));
});

define('tgaddrequested', async (caller, { tgId, tReq }) => {
  if (!(await standingIn(tgId, caller.objectId))) refuse('SCRIPT_FAILED', 'You are not a member.');
  return change(tgId, async (group, run) => {
    if (!group || !holds(group.gUsers, caller.objectId)) refuse('SCRIPT_FAILED', 'You are not a member.');
    await invite(group, tReq, run);
    return 'OK';
  });
});
