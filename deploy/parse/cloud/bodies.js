// Every body of the cloud is read here, before Parse Server sees it, so that one past its bound, one that is no
// JSON and one that no column could keep are refused with a code, as every other refusal is, and leave no line in
// the log.

import express from 'express';

import { refuse } from './api.js';
import { DISK_FULL } from './database.js';

export const LARGEST_BODY = '16mb';
/** As deep as `quimbly-server` takes; what phones send is nested three deep at most. */
const DEEPEST = 32;

/**
 * Refuses a body nested deeper than `DEEPEST`, or with a text, a name or a value, that holds U+0000, which no
 * column of text in PostgreSQL takes. It is walked without recursion, however deep it is.
 */
function checkStorable(body) {
  const pending = [[body, 0]];
  while (pending.length) {
    const [value, depth] = pending.pop();
    if (typeof value === 'string' && value.includes('\0')) {
      refuse('INVALID_JSON', 'No text may hold a null character.');
    }
    if (typeof value !== 'object' || value === null || Buffer.isBuffer(value)) continue;
    if (depth === DEEPEST) refuse('INVALID_JSON', 'The body is nested too deeply.');
    for (const [name, member] of Object.entries(value)) {
      if (name.includes('\0')) refuse('INVALID_JSON', 'No text may hold a null character.');
      pending.push([member, depth + 1]);
    }
  }
}

/** Answers a refusal of the cloud, or of a parser of express, with its code; leaves anything else to `next`. */
export function answerRefusal(error, request, response, next) {
  if (error instanceof Parse.Error) {
    return response.status(error.code === DISK_FULL ? 507 : 400).json({ code: error.code, error: error.message });
  }
  if (error.type === 'entity.too.large') {
    return response.status(413).json({ code: Parse.Error.OBJECT_TOO_LARGE, error: 'The request is too large.' });
  }
  if (error.status >= 400 && error.status < 500) {
    return response.status(error.status).json({ code: Parse.Error.INVALID_JSON, error: 'The body is no JSON.' });
  }
  next(error);
}

export const readBodies = express
  .Router()
  .use('/files', express.raw({ type: () => true, limit: LARGEST_BODY }))
  .use(express.json({ type: request => !request.is('multipart/form-data'), limit: LARGEST_BODY }))
  .use((request, response, next) => {
    checkStorable(request.body);
    next();
  })
  .use(answerRefusal);
