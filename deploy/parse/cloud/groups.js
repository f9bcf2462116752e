import { userWithId } from './accounts.js';
import { define, listOf, onCreate, refuse, tagOf, textOf, textsOf } from './api.js';
import { sql, transaction } from './database.js';

const holds = (people, uid) => people.some(person => person.uid === uid);
const without = (people, uid) => people.filter(person => person.uid !== uid);

/** A phone may know a newer name than the user's row has, but the ids are never the phone's to say. */
const memberFor = (user, name) => ({
  uid: user.objectId,
  fbid: tagOf(user),
  name: textOf(name) || textOf(user.uFullName),
  ltype: user.uLType,
});

/** A stored group as phones get it. */
const shown = ({ createdAt, updatedAt, _rperm, _wperm, ...group }) => ({
  ...group,
  createdAt: createdAt.toISOString(),
});

async function invite(group, people, run) {
  for (const person of listOf(people)) {
    const invitee = textsOf(person, ['uid', 'fbid', 'name', 'ltype']);
    if (!invitee.uid || holds(group.gUsers, invitee.uid) || holds(group.gReqUsers, invitee.uid)) continue;
    const user = await userWithId(invitee.uid, run);
    group.gReqUsers.push(user ? memberFor(user, invitee.name) : invitee);
  }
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
    ...textsOf(sent, ['gName', 'oObjId', 'oFirstName', 'oLastName']),
    oFbId: tagOf(owner),
    oLType: owner.uLType,
    gLType: 'G',
    gUsers: [memberFor(owner, members.at(-1)?.name)],
    gReqUsers: [],
  };
  await invite(group, sent.gReqUsers, sql);
  return group;
});

/** The name of the group, when it exists and the user is one of its members. */
export async function groupNameFor(id, uid) {
  const [group] = await sql`SELECT "gName", "gUsers" FROM "Zezavezod" WHERE "objectId" = ${id}`;
  return group && holds(group.gUsers, uid) ? textOf(group.gName) : undefined;
}

define('getgroups', async (caller, { uGroups }) => {
  const ids = listOf(uGroups).map(textOf);
  const groups = await sql`
    SELECT * FROM "Zezavezod" WHERE "objectId" = ANY(${ids}) ORDER BY array_position(${ids}, "objectId")`;
  return groups.filter(group => holds(group.gUsers, caller.objectId)).map(shown);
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

define('changegroup', (caller, { uGrId, action, uName }) => {
  if (action === 'ADD') return change(uGrId, group => join(group, caller, uName));
  if (action === 'DEL') return change(uGrId, group => leave(group, caller));
  refuse('SCRIPT_FAILED', 'Unknown action.');
});

define('tgaddrequested', (caller, { tgId, tReq }) =>
  change(tgId, async (group, run) => {
    if (!group || !holds(group.gUsers, caller.objectId)) refuse('SCRIPT_FAILED', 'You are not a member.');
    await invite(group, tReq, run);
    return 'OK';
  }),
);
