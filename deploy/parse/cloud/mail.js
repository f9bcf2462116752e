import { randomUUID } from 'node:crypto';
import { mkdir, writeFile } from 'node:fs/promises';
import { join } from 'node:path';

import { settings } from '../settings.js';

/** Leaves each mail as a file, for a mail program to pick up. */
export const mailToOutbox = {
  async sendMail({ to, subject, text }) {
    const headers = [
      'From: Quimbly <no-reply@quimbly.invalid>',
      `To: ${to}`,
      `Date: ${new Date().toUTCString()}`,
      `Subject: ${subject}`,
      'Content-Type: text/plain; charset=utf-8',
    ];
    const file = join(settings.outbox, `${Date.now()}-${randomUUID()}.eml`);
    try {
      await mkdir(settings.outbox, { recursive: true, mode: 0o700 });
      await writeFile(file, `${headers.join('\n')}\n\n${text}\n`, { mode: 0o600 });
    } catch (error) {
      // Parse Server does not wait for a mail, so an error from here would end the process.
      console.error(`A mail could not be written: ${error.message}`);
    }
  },
};
