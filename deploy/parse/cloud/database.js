// Parse Server keeps a class in a table of its name, with a column for each field. The functions go to those
// tables themselves, because its own queries can neither lock a row nor take one out in a single step.

import pg from 'pg';

import { settings } from '../settings.js';

const pool = new pg.Pool({ connectionString: settings.databaseUrl });
pool.on('error', error => console.error(`An idle database connection broke: ${error.message}`));

/** A template tag that runs its statement, with every `${value}` as a bound parameter, and gives the rows. */
const tagFor =
  connection =>
  async (pieces, ...values) => {
    const statement = pieces.reduce((before, piece, n) => `${before}$${n}${piece}`);
    return (await connection.query(statement, values)).rows;
  };

export const sql = tagFor(pool);

/** Not one of Parse Server's codes: quimbly-server's for a write that finds the disk full. */
export const DISK_FULL = 507;
/** PostgreSQL's code for a disk with no room left. */
const POSTGRES_DISK_FULL = '53100';

/** A refusal as quimbly-server words it, for a disk that is full; PostgreSQL's own words name one of its files. */
const refusalFor = error =>
  error?.code === POSTGRES_DISK_FULL
    ? new Parse.Error(DISK_FULL, "The server's disk is full. Try again later.")
    : error;

/** Runs statements that take no parameters, as definitions do. */
export const runDefinitions = async text => {
  await pool.query(text);
};

/** Gives `work` a tag of its own, and undoes what it did with that if it throws. A full disk is refused as such. */
export async function transaction(work) {
  const connection = await pool.connect();
  try {
    await connection.query('BEGIN');
    const result = await work(tagFor(connection));
    await connection.query('COMMIT');
    return result;
  } catch (error) {
    await connection.query('ROLLBACK');
    throw refusalFor(error);
  } finally {
    connection.release();
  }
}
