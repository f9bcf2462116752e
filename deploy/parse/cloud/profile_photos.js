// The file server. It knows its callers by the cloud database's tokens, so it has to live where those do.

import { createHash, randomBytes, timingSafeEqual } from 'node:crypto';

import express from 'express';

import { settings } from '../settings.js';
import { refuse, textOf } from './api.js';
import { answerRefusal } from './bodies.js';
import { sql, transaction } from './database.js';
import { LARGEST_PHOTO } from './vesk_photos.js';

const FOLDER = 'files/';
/** Long enough for a phone to give its upload its name, however slow its connection. */
const UPLOAD_LIFETIME = '1 hour';
/** How many uploads of one user wait for their name at most; the oldest go first. */
const WAITING_UPLOADS = 3;

const digest = text => createHash('sha256').update(text).digest();
const nameIn = path => textOf(path).replace(new RegExp(`^${FOLDER}`), '');

async function forUsers(request, response, next) {
  if (!timingSafeEqual(digest(request.get('X-Api-Key') ?? ''), digest(settings.fileKey))) {
    return response.status(403).json({ error: 'unauthorized' });
  }
  const token = request.get('X-Parse-Session-Token') ?? '';
  const [session] = await sql`
    SELECT "user" FROM "_Session" WHERE "sessionToken" = ${token} AND "expiresAt" > now()`;
  if (!session) refuse('INVALID_SESSION_TOKEN', 'Invalid session token');
  request.callerId = session.user;
  next();
}

/** Uploads that nobody named in time go, whoever's they are. */
const dropExpired = run => run`DELETE FROM profile_photos WHERE expires <= now()`;

async function upload({ body, callerId }, response) {
  if (!body?.length) refuse('FILE_SAVE_ERROR', 'The file is empty.');
  const name = `${randomBytes(16).toString('hex')}.jpg`;
  await transaction(async run => {
    await dropExpired(run);
    await run`
      DELETE FROM profile_photos WHERE owner = ${callerId} AND expires IS NOT NULL AND name NOT IN (
        SELECT name FROM profile_photos WHERE owner = ${callerId} AND expires IS NOT NULL
        ORDER BY expires DESC LIMIT ${WAITING_UPLOADS - 1})`;
    await run`
      INSERT INTO profile_photos
      VALUES (${name}, ${callerId}, ${body}, now() + ${UPLOAD_LIFETIME}::interval)`;
  });
  response.status(201).json({ result: { file: FOLDER + name } });
}

async function rename({ body, callerId }, response) {
  const [from, ownName] = [nameIn(body?.filepath), `${callerId}.jpg`];
  if (nameIn(body?.newpath) !== ownName) refuse('SCRIPT_FAILED', 'That is not your name.');
  await transaction(async run => {
    await dropExpired(run);
    await run`DELETE FROM profile_photos WHERE name = ${ownName} AND name <> ${from}`;
    const moved = await run`
      UPDATE profile_photos SET name = ${ownName}, expires = NULL
      WHERE name = ${from} AND owner = ${callerId} RETURNING name`;
    if (moved.length === 0) refuse('SCRIPT_FAILED', 'That is not your upload.');
  });
  response.json({ result: { file: FOLDER + ownName } });
}

/** Always as a JPEG, so that no upload can pass for a page of this server. */
async function download({ params }, response) {
  const [photo] = await sql`
    SELECT bytes FROM profile_photos WHERE name = ${params.name} AND (expires IS NULL OR expires > now())`;
  if (!photo) return response.status(404).json({ error: 'not found' });
  response.type('jpeg').set('X-Content-Type-Options', 'nosniff').send(photo.bytes);
}

// Express knows an error handler by its four parameters.
function answerError(error, request, response, next) {
  console.error(error);
  response.status(500).json({ code: Parse.Error.INTERNAL_SERVER_ERROR, error: 'The request failed.' });
}

export const fileServer = express
  .Router()
  .post('/upload/:name', forUsers, express.raw({ type: () => true, limit: LARGEST_PHOTO }), upload)
  .post('/functions/rename', forUsers, express.json(), rename)
  .get(`/${FOLDER}:name`, download)
  .use(answerRefusal, answerError);
