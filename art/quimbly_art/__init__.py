"""Makes every picture and sound of Quimbly from code."""
