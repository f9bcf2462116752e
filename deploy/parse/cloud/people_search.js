import { define, listOf, textOf, textsOf } from './api.js';
import { sql } from './database.js';

const MOST_HITS = 50;
/** How many of the people that a text matches are put in order to choose the answer from. */
const MOST_CANDIDATES = 500;

const likeText = text => text.replace(/[\\%_]/g, '\\$&');

const withoutNulls = row => Object.fromEntries(Object.entries(row).filter(([, value]) => value !== null));

define('getpersonsc', async (caller, { qStr }) => {
  const text = textOf(qStr).trim();
  // The empty text is part of every name, and would list the users.
  if (!text) return [];

  // A social user's user name is random letters, which would match by chance. Trigrams find a text of three
  // characters or more inside names; a common one matches many, and the answer is put in order from a bounded
  // number of them. A shorter text finds the names and user names that begin with it.
  const hits =
    [...text].length >= 3
      ? await sql`
        SELECT * FROM (
          (SELECT "objectId", "uFbId", "uLType", "uPic", "uFullName", "uFirstName", "uLastName", username, "uST" FROM "_User"
           WHERE lower(username) = lower(${text})
             AND ("uFbId" IS NULL OR strpos(lower("uFullName"), lower(${text})) > 0))
          UNION
          (SELECT "objectId", "uFbId", "uLType", "uPic", "uFullName", "uFirstName", "uLastName", username, "uST" FROM "_User"
           WHERE lower("uFullName") LIKE '%' || lower(${likeText(text)}) || '%'
              OR ("uFbId" IS NULL AND lower(username) LIKE '%' || lower(${likeText(text)}) || '%')
           LIMIT ${MOST_CANDIDATES})) AS hit
        WHERE "objectId" <> ${caller.objectId}
        ORDER BY lower(username) <> lower(${text}), lower("uFullName") NULLS FIRST, lower(username)
        LIMIT ${MOST_HITS}`
      : await sql`
        SELECT * FROM (
          (SELECT "objectId", "uFbId", "uLType", "uPic", "uFullName", "uFirstName", "uLastName", username, "uST" FROM "_User"
           WHERE lower("uFullName") COLLATE "C" >= lower(${text})
             AND lower("uFullName") COLLATE "C" < lower(${text}) || chr(1114111)
           ORDER BY lower("uFullName") COLLATE "C" LIMIT ${MOST_HITS + 1})
          UNION
          (SELECT "objectId", "uFbId", "uLType", "uPic", "uFullName", "uFirstName", "uLastName", username, "uST" FROM "_User"
           WHERE "uFbId" IS NULL
             AND lower(username) COLLATE "C" >= lower(${text})
             AND lower(username) COLLATE "C" < lower(${text}) || chr(1114111)
           ORDER BY lower(username) COLLATE "C" LIMIT ${MOST_HITS + 1})) AS hit
        WHERE "objectId" <> ${caller.objectId}
        ORDER BY lower(username) <> lower(${text}), lower("uFullName") NULLS FIRST, lower(username)
        LIMIT ${MOST_HITS}`;
  return hits.map(withoutNulls);
});

define('getuserids', async (caller, { fblist }) => {
  const friends = listOf(fblist).map(person => ({
    fbid: textOf(person?.id),
    installed: person?.installed !== false,
    ...textsOf(person, ['name', 'first_name', 'last_name']),
  }));
  const users = await sql`
    SELECT "uFbId", "objectId" FROM "_User" WHERE "uFbId" = ANY(${friends.map(({ fbid }) => fbid)})`;
  const idOf = new Map(users.map(user => [user.uFbId, user.objectId]));
  return friends
    .filter(({ fbid }) => idOf.has(fbid))
    .map(friend => ({ objectId: idOf.get(friend.fbid), ...friend }));
});
